#pragma once
// The surfaces that show the frame buffer. setVideoMode(-2) opens the best one there is; this
// header is the component's own, for the mode switch and for tests.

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
