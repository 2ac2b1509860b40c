#include "frame_buffer.h"
#include "key_source.h"
#include "screen.h"
#include "surface.h"
#include "surface_module.h"
#include "surfaces.h"
#include "terminal.h"
#include "world_window.h"

namespace {

// One way to show the frame buffer: its opener, the poll that keeps it shown during key waits
// (nullptr when nothing needs a turn) and its closer (nullptr when nothing is to undo).
struct SurfaceEntry {
    SurfaceKind kind;
    bool (*open)();
    int (*poll)();
    void (*close)();
};

// Tried in this order; the last always opens.
constexpr SurfaceEntry surfaces[] = {
    {SurfaceKind::window, openWindowModule, pollWindowModule, closeWindowModule},
    {SurfaceKind::terminalPicture, openTerminalModule, pollTerminalModule, closeTerminalModule},
    {SurfaceKind::offscreen, openOffscreenSurface, nullptr, nullptr},
};

const SurfaceEntry* shown = nullptr;

void closeSurface() {
    if (shown == nullptr) {
        return;
    }
    setSurfaceKeyPoll(nullptr);
    if (shown->close != nullptr) {
        shown->close();
    }
    shown = nullptr;
}

void openBestSurface() {
    for (const SurfaceEntry& entry : surfaces) {
        if (entry.open()) {
            shown = &entry;
            setSurfaceKeyPoll(entry.poll);
            return;
        }
    }
}

} // namespace

SurfaceKind currentSurface() {
    return shown != nullptr ? shown->kind : SurfaceKind::none;
}

namespace {

// The off-screen surface shown, its buffer of that size, with pixels or without.
bool openOffscreen(int width, int height, void (*reset)(int, int)) {
    if (width < 1 || height < 1 || width > offscreenSizeLimit || height > offscreenSizeLimit) {
        return false;
    }
    closeSurface();
    resetView();
    reset(width, height);
    for (const SurfaceEntry& entry : surfaces) {
        if (entry.kind == SurfaceKind::offscreen) {
            shown = &entry;
        }
    }
    return true;
}

} // namespace

bool openOffscreenPicture(int width, int height) {
    return openOffscreen(width, height, resetFrameBuffer);
}

bool openVectorPicture(int width, int height) {
    return openOffscreen(width, height, resetFrameBufferSize);
}

// Leaving graphics keeps the frame buffer's pixels, so what was drawn can still be read back.
void setVideoMode(int16_t mode) {
    prepareTerminal();
    switch (mode) {
    case colourTextMode:
        closeSurface();
        writeTerminalAction(TerminalAction::resetAttributes);
        writeTerminalAction(TerminalAction::clearScreen);
        returnTypedBytesToStream(); // text mode reads lines
        break;
    case startupVideoMode:
        closeSurface();
        writeTerminalAction(TerminalAction::resetAttributes);
        break;
    case bestGraphicsMode:
        closeSurface();
        resetView();
        openBestSurface();
        break;
    default:
        break;
    }
}
