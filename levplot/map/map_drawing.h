#pragma once
// The shown map as a line drawing on the graphics screen, with its things.

#include "map_window.h"

#include <cstdint>

// The box of every vertex some readable linedef uses; emptyMapBox when there is none.
MapBox mapBoundingBox();
// Colour of a line by the highest of flag bits 0 to 7; magenta when none is set.
int16_t linedefColour(uint16_t flags);
// Colour of a thing's pixel by its type.
int16_t thingColour(int32_t type);

// The box of the shown map that drawMapPicture stretches onto the screen; drawShownMap sets it
// by its bounding pass.
extern MapBox mapPictureBox;

// Sets the world window of mapPictureBox and draws the lines, labels and things of the shown
// map (shownMapSource), read from the file again; the screen's redraw step while it is shown.
void drawMapPicture();
// The bounding pass, graphics, drawMapPicture under the title; then waits for a key and restores
// the start-up video mode.
void drawShownMap(const char* title);
