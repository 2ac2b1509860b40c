#include "font_registry.h"
#include "frame_buffer.h"
#include "key_source.h"
#include "program_module.h"
#include "screen.h"
#include "surface.h"
#include "surface_module.h"
#include "terminal.h"
#include "terminal_query.h"
#include "text_encoding.h"
#include "text_scale.h"
#include "world_window.h"

#include <cstdlib>

namespace {

// A desktop must be named for a window, the terminal on standard output for a terminal picture:
// otherwise the module behind it, and the libraries behind that, are not loaded.
bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

bool mayShowWindow() {
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

bool mayShowTerminalPicture() {
    TerminalSize size;
    return terminalControlsEnabled() && queryTerminalSize(size);
}

bool always() {
    return true;
}

// One way to show the frame buffer: when a run may show it, and its functions, from its module
// (loaded at the first open that may show it) or the program's own.
struct SurfaceEntry {
    SurfaceKind kind;
    bool (*mayShow)();
    ProgramModule<SurfaceFunctions> module; // file nullptr: the program's own surface
    const SurfaceFunctions* functions;
};

// Tried in this order; the last always opens.
SurfaceEntry surfaces[] = {
    {SurfaceKind::window, mayShowWindow, {"window_surface.so", ModuleKind::window, {}}, nullptr},
    {SurfaceKind::terminalPicture,
     mayShowTerminalPicture,
     {"terminal_surface.so", ModuleKind::terminalPicture, {}},
     nullptr},
    {SurfaceKind::offscreen, always, {nullptr, {}, {}}, &offscreenSurface},
};

const SurfaceHost host = {
    &screenFrameBuffer,
    resizeScreen,
    paletteToRgba,
    hasRedrawStep,
    redrawPicture,
    pictureTitle,
    viewIsWhole,
    resetView,
    zoomView,
    moveView,
    terminalControlsEnabled,
    queryTerminalSize,
    terminalColourCount,
    textIsUtf8,
    askTerminalGraphics,
    awaitLateTerminalAnswer,
    takeTerminalResumed,
    writeTerminalAction,
    writeTerminalColours,
    writeTerminalBytes,
    encodeCells,
    encodeSixels,
    setSurfaceMouseSink,
    keyBytesWaiting,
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
    if (shown->functions->close != nullptr) {
        shown->functions->close();
    }
    shown = nullptr;
    if (holdsKeyMode) {
        holdsKeyMode = false;
        endKeyMode();
    }
}

bool openSurface(SurfaceEntry& entry) {
    if (!entry.mayShow()) {
        return false;
    }
    if (entry.functions == nullptr) {
        entry.functions = moduleTable(entry.module);
    }
    return entry.functions != nullptr && entry.functions->open(&host);
}

void openBestSurface() {
    beginKeyMode();
    holdsKeyMode = true;
    for (SurfaceEntry& entry : surfaces) {
        if (openSurface(entry)) {
            shown = &entry;
            setSurfaceKeyPoll(entry.functions->poll);
            return;
        }
    }
}

} // namespace

void resizeScreen(int width, int height) {
    resetFrameBuffer(width, height);
    setTextScale(textScaleFor(frameBuffer().height));
}

void resizeVectorScreen(int width, int height) {
    resetFrameBufferSize(width, height);
    setTextScale(textScaleFor(frameBuffer().height));
}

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
    return openOffscreen(width, height, resizeScreen);
}

bool openVectorPicture(int width, int height) {
    return openOffscreen(width, height, resizeVectorScreen);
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
