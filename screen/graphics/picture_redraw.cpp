#include "picture_redraw.h"

#include "drawing_state.h"
#include "frame_buffer.h"
#include "screen.h"

#include <algorithm>

namespace {
RedrawStep redrawStep = nullptr;
std::string title;
} // namespace

void setRedrawStep(RedrawStep step) {
    redrawStep = step;
}

bool hasRedrawStep() {
    return redrawStep != nullptr;
}

void redrawPicture() {
    if (redrawStep == nullptr) {
        return;
    }
    FrameBuffer& buffer = frameBuffer();
    std::fill(buffer.pixels.begin(), buffer.pixels.end(), uint8_t{0});
    resetDrawingState();
    redrawStep();
}

void setPictureTitle(const char* name) {
    title = name != nullptr ? name : "";
}

const std::string& pictureTitle() {
    return title;
}
