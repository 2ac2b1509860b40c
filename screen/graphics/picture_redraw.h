#pragma once
// The program's redraw step, run by a surface whose picture must be drawn afresh, and the
// picture's name for the surface's title.

#include <string>

// True when the program has handed the screen a redraw step.
bool hasRedrawStep();
// Clears the frame buffer to black, resets the drawing state and runs the step; nothing else
// changes when there is none.
void redrawPicture();
// The name setPictureTitle gave; empty when none.
const std::string& pictureTitle();
