#pragma once
// A map's extent and the world window its picture is stretched onto.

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

// The box as a window the screen accepts: an axis of zero extent is widened by one unit each
// way, so a map of one straight line still shows.
MapWindow mapWindow(const MapBox& box);
