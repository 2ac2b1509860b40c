#include "surface.h"
#include "surface_module.h"

namespace {

constexpr int offscreenWidth = 640;
constexpr int offscreenHeight = 480;

bool openOffscreen(const SurfaceHost*) {
    resizeScreen(offscreenWidth, offscreenHeight);
    return true;
}

} // namespace

const SurfaceFunctions offscreenSurface = {{}, openOffscreen, nullptr, nullptr};
