#pragma once
// Which surface shows the frame buffer since setVideoMode(-2) opened the best one there is, and
// the terminal picture as text; for tests and benchmarks.

#include <string>

enum class SurfaceKind {
    none,            // text mode
    window,          // a desktop window
    terminalPicture, // a picture in the terminal, on its alternate screen
    offscreen,       // a buffer nothing shows
};

SurfaceKind currentSurface();

// The frame buffer as the braille text the terminal surface would draw for a terminal of that
// many cells (256 colours, no terminal needed); for benchmarks and tests.
std::string brailleTerminalPicture(int columns, int rows);
