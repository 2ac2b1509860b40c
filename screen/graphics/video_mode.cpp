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
// The shown picture holds the terminal's key mode from before it opens until it has closed, so
// no key typed meanwhile is echoed onto it, whatever the key waits in between do.
bool holdsKeyMode = false;

void closeSurface() {
    if (shown == nullptr) {
        return;
    }
    setSurfaceKeyPoll(nullptr);
    if (shown->close != nullptr) {
        shown->close();
    }
    shown = nullptr;
    if (holdsKeyMode) {
        holdsKeyMode = false;
        endKeyMode();
    }
}

void openBestSurface() {
    beginKeyMode();
    holdsKeyMode = true;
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

bool openOffscreenPicture(int width, int height) {
    if (width < 1 || height < 1 || width > offscreenSizeLimit || height > offscreenSizeLimit) {
        return false;
    }
    closeSurface();
    resetView();
    resetFrameBuffer(width, height);
    for (const SurfaceEntry& entry : surfaces) {
        if (entry.kind == SurfaceKind::offscreen) {
            shown = &entry;
        }
    }
    return true;
}

// Leaving graphics keeps the frame buffer's pixels, so what was drawn can still be read back.
void setVideoMode(int16_t mode) {
    prepareTerminal();
    switch (mode) {
    case colourTextMode:
        closeSurface();
        writeTerminalAction(TerminalAction::resetAttributes);
        writeTerminalAction(TerminalAction::clearScreen);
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
