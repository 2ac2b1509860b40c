#pragma once
// The program's redraw step, run by a surface whose picture must be drawn afresh.

// True when the program has handed the screen a redraw step.
bool hasRedrawStep();
// Clears the frame buffer to black, resets the drawing state and runs the step; nothing else
// changes when there is none.
void redrawPicture();
