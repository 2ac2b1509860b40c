#pragma once
// Which surface shows the frame buffer since setVideoMode(-2) opened the best one there is; for
// tests and benchmarks.

enum class SurfaceKind {
    none,            // text mode
    window,          // a desktop window
    terminalPicture, // a picture in the terminal, on its alternate screen
    offscreen,       // a buffer nothing shows
};

SurfaceKind currentSurface();
