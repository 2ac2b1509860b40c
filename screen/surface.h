#pragma once
// The surfaces that show the frame buffer. setVideoMode(-2) opens the best one there is; this
// header is the component's own, for the mode switch and for tests.

#include <string>

enum class SurfaceKind {
    none,            // text mode
    window,          // a desktop window
    terminalPicture, // a picture in the terminal, on its alternate screen
    offscreen,       // a buffer nothing shows
};

SurfaceKind currentSurface();

// Each opener sizes the frame buffer, installs its key poll and returns true, or returns false
// having changed nothing.
bool openWindowSurface();
void closeWindowSurface();
bool openTerminalPicture();
void closeTerminalPicture();

// The frame buffer as the braille text the terminal surface would draw for a terminal of that
// many cells (256 colours, no terminal needed); for benchmarks and tests.
std::string brailleTerminalPicture(int columns, int rows);
