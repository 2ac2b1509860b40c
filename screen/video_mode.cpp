#include "frame_buffer.h"
#include "screen.h"
#include "surface.h"
#include "terminal.h"

#include <algorithm>

namespace {

constexpr int offscreenWidth = 640;
constexpr int offscreenHeight = 480;
constexpr int lightGrey = 7;

SurfaceKind surface = SurfaceKind::none;

void closeSurface() {
    if (surface == SurfaceKind::window) {
        closeWindowSurface();
    } else if (surface == SurfaceKind::terminalPicture) {
        closeTerminalPicture();
    }
    surface = SurfaceKind::none;
}

void openBestSurface() {
    if (openWindowSurface()) {
        surface = SurfaceKind::window;
    } else if (openTerminalPicture()) {
        surface = SurfaceKind::terminalPicture;
    } else {
        resetFrameBuffer(offscreenWidth, offscreenHeight);
        surface = SurfaceKind::offscreen;
    }
}

} // namespace

SurfaceKind currentSurface() {
    return surface;
}

// Leaving graphics keeps the frame buffer's pixels, so what was drawn can still be read back.
void setVideoMode(int16_t mode) {
    prepareTerminal();
    switch (mode) {
    case 3:
        closeSurface();
        writeTerminalAction(TerminalAction::resetAttributes);
        writeTerminalAction(TerminalAction::clearScreen);
        break;
    case -1:
        closeSurface();
        writeTerminalAction(TerminalAction::resetAttributes);
        break;
    case -2:
        closeSurface();
        openBestSurface();
        break;
    default:
        break;
    }
}

// A terminal has the rows it has; long output scrolls.
void setTextRows(int16_t) {
    prepareTerminal();
}

void setBackgroundColour(int32_t colour) {
    writeTerminalColours(static_cast<int>(colour & 15), lightGrey);
}

// The terminal has one area, the whole screen.
void clearScreen(int16_t) {
    writeTerminalAction(TerminalAction::clearScreen);
}

int16_t textColumns() {
    TerminalSize size{};
    if (terminalControlsEnabled() && queryTerminalSize(size) && size.cellColumns > 0) {
        return static_cast<int16_t>(std::min(size.cellColumns, 32767));
    }
    return 80;
}
