#include "window_mouse.h"

#include "surfaces.h"

#include <cmath>

namespace {

// One notch of the wheel zooms in or out by this factor.
constexpr double zoomPerNotch = 1.25;

bool zoomByWheel(const SDL_MouseWheelEvent& wheel, WindowToBuffer toBuffer) {
    int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    if (notches == 0) {
        return false;
    }
    PixelPoint at = toBuffer(wheel.mouseX, wheel.mouseY);
    return program->zoomView(at.x, at.y, std::pow(zoomPerNotch, notches));
}

// The picture follows the pointer while the left button is held.
bool dragBy(const SDL_MouseMotionEvent& motion, WindowToBuffer toBuffer) {
    if ((motion.state & SDL_BUTTON_LMASK) == 0 || (motion.xrel == 0 && motion.yrel == 0)) {
        return false;
    }
    PixelPoint to = toBuffer(motion.x, motion.y);
    PixelPoint from = toBuffer(motion.x - motion.xrel, motion.y - motion.yrel);
    return program->moveView(to.x - from.x, to.y - from.y);
}

bool wholeOnClick(const SDL_MouseButtonEvent& button) {
    if (button.button != SDL_BUTTON_RIGHT && button.button != SDL_BUTTON_MIDDLE) {
        return false;
    }
    bool changed = !program->viewIsWhole();
    program->resetView();
    return changed;
}

} // namespace

bool viewFromMouse(const SDL_Event& event, WindowToBuffer toBuffer) {
    switch (event.type) {
    case SDL_MOUSEWHEEL:
        return zoomByWheel(event.wheel, toBuffer);
    case SDL_MOUSEMOTION:
        return dragBy(event.motion, toBuffer);
    case SDL_MOUSEBUTTONDOWN:
        return wholeOnClick(event.button);
    default:
        return false;
    }
}
