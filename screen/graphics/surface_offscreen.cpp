#include "frame_buffer.h"
#include "surfaces.h"

namespace {

constexpr int offscreenWidth = 640;
constexpr int offscreenHeight = 480;

} // namespace

bool openOffscreenSurface() {
    resetFrameBuffer(offscreenWidth, offscreenHeight);
    return true;
}
