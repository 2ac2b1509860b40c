#pragma once
// The chosen map as a line drawing on the graphics screen, with its things.

#include "lump_locator.h"
#include "map_lumps.h"

#include <cstdint>

struct MapBox {
    int16_t minX, minY, maxX, maxY;
};
// The box before any line widens it: each end beyond where the other starts.
inline constexpr int16_t emptyBoxEdge = 32000;
inline constexpr MapBox emptyMapBox{emptyBoxEdge, emptyBoxEdge, -emptyBoxEdge, -emptyBoxEdge};

// The world window a map's picture maps onto the whole screen, edges as setWorldWindow takes
// them (inverted y: top is the larger y unless the box is empty).
struct MapWindow {
    double left, top, right, bottom;
};

// The box of every vertex some readable linedef uses; emptyMapBox when there is none.
MapBox mapBoundingBox();
// The box as a window the screen accepts: an axis of zero extent is widened by one unit each
// way, so a map of one straight line still shows.
MapWindow mapWindow(const MapBox& box);
// Colour of a line by the highest of flag bits 0 to 7; magenta when none is set.
int16_t linedefColour(uint16_t flags);
// Colour of a thing's pixel by its type.
int16_t thingColour(int32_t type);

// The box of the located map that drawMapPicture stretches onto the screen; drawMap sets it
// by its bounding pass.
extern MapBox mapPictureBox;

// Sets the world window of mapPictureBox and draws the lines, labels and things of the located
// map, read from the file again; the screen's redraw step while the map is shown.
void drawMapPicture();
// The bounding pass, graphics, drawMapPicture; then waits for a key and restores the start-up
// video mode.
void drawMap();
// drawMap for the map of that marker, the picture named by it and the title the file gives it.
void drawMapTitled(const char* title);
// One map from its own lumps in its own format, drawn and waited on as drawMap does, titled by
// its marker; false, with nothing drawn, when its vertexes or TEXTMAP cannot be read (see
// loadOwnMap). What the search of the menu printed is not repeated.
bool drawOwnMap(const MapLumps& map, LumpReport report = LumpReport::printed);
// One pixel per thing present at skill 4 in a single-player game.
void drawThingOverlay();
