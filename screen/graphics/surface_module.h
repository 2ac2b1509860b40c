#pragma once
// The window and the terminal picture are each built as a module of their own (SDL2 behind the
// one, libchafa and GLib behind the other), loaded the first time a run may show that surface,
// so a run that never shows it never loads those libraries. The program exports nothing: a
// surface's open is handed the program's table, and the module reaches the program through it
// alone.

#include "braille_picture.h"
#include "frame_buffer.h"
#include "key_source.h"
#include "picture_redraw.h"
#include "program_module.h"
#include "sixel_picture.h"
#include "surface.h"
#include "terminal.h"
#include "terminal_query.h"
#include "text_encoding.h"
#include "world_window.h"

// What the program lends a surface: the frame buffer and its redraw, the view the mouse changes,
// and the terminal with the encoders of its pictures.
struct SurfaceHost {
    FrameBuffer* frame;
    decltype(&::resizeScreen) resizeScreen;
    decltype(&::paletteToRgba) paletteToRgba;
    decltype(&::hasRedrawStep) hasRedrawStep;
    decltype(&::redrawPicture) redrawPicture;
    decltype(&::pictureTitle) pictureTitle;
    decltype(&::viewIsWhole) viewIsWhole;
    decltype(&::resetView) resetView;
    decltype(&::zoomView) zoomView;
    decltype(&::moveView) moveView;
    decltype(&::terminalControlsEnabled) terminalControlsEnabled;
    decltype(&::queryTerminalSize) queryTerminalSize;
    decltype(&::terminalColourCount) terminalColourCount;
    decltype(&::textIsUtf8) textIsUtf8;
    decltype(&::askTerminalGraphics) askTerminalGraphics;
    decltype(&::awaitLateTerminalAnswer) awaitLateTerminalAnswer;
    decltype(&::takeTerminalResumed) takeTerminalResumed;
    decltype(&::writeTerminalAction) writeTerminalAction;
    decltype(&::writeTerminalColours) writeTerminalColours;
    decltype(&::writeTerminalBytes) writeTerminalBytes;
    decltype(&::encodeCells) encodeCells;
    decltype(&::encodeSixels) encodeSixels;
    decltype(&::setSurfaceMouseSink) setSurfaceMouseSink;
    decltype(&::keyBytesWaiting) keyBytesWaiting;
};

// A surface: its opener, which sizes the frame buffer and returns true, or returns false having
// changed nothing; the poll that keeps it shown during key waits (nullptr when nothing needs a
// turn, see key_source.h); its closer (nullptr when nothing is to undo). Poll and close are
// called only while the surface is open.
struct SurfaceFunctions {
    ModuleTag tag; // a window or a terminal picture; none for the program's own
    bool (*open)(const SurfaceHost* host);
    int (*poll)();
    void (*close)();
};

// The program's own surface, which always opens: a buffer of a fixed size that nothing shows.
extern const SurfaceFunctions offscreenSurface;
