#pragma once
// The mouse in the picture window, for a picture the program can draw afresh: the wheel zooms
// about the pointer, a drag with the left button moves the picture, a click of the right or
// middle button brings back the whole picture as first drawn.

#include "world_window.h"

#include <SDL.h>

// Where a point of the window's area falls on the frame buffer, in unrounded buffer pixels.
using WindowToBuffer = PixelPoint (*)(int windowX, int windowY);

// Changes the view by one event; true when it changed, so the picture must be drawn afresh.
// Events other than the mouse's change nothing.
bool viewFromMouse(const SDL_Event& event, WindowToBuffer toBuffer);
