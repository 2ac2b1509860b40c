#pragma once
// The surface that shows the frame buffer, and the one step that sizes the screen under it.

enum class SurfaceKind {
    none,            // text mode
    window,          // a desktop window
    terminalPicture, // a picture in the terminal, on its alternate screen
    offscreen,       // a buffer nothing shows
};

// Which surface shows the frame buffer since setVideoMode(bestGraphicsMode) opened the best one
// there is; for tests and benchmarks.
SurfaceKind currentSurface();

// A new size for the screen: the frame buffer black at that size, and text the scale of its
// height; a surface calls it when it opens and when it is resized.
void resizeScreen(int width, int height);
// The same for a picture drawn as vectors alone: the size, no pixels.
void resizeVectorScreen(int width, int height);
