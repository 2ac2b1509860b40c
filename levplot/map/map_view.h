#pragma once
// One map shown from its own lumps, in its format: the menu of a Doom II file and --map.

#include "map_lumps.h"
#include "thing_statistics.h"

#include <cstdint>

// The search line and one line per lump of the map's own, the picture, then its statistics
// with the head given.
void viewOwnMap(const MapLumps& map, const StatisticsHead& head);
// The same for the map whose marker is the directory's entry markerIndex.
void viewMapAt(int32_t markerIndex, const StatisticsHead& head);
