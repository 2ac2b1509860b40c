#pragma once
// The two ways to show a map, each its search lines, its picture, then its statistics:
// - located, the episode menu's: the marker E<e>M<m> searched for by name and the level lumps
//   found by name after it, the picture drawn from them (from the map's own lumps where that map
//   is in the Hexen or the text format);
// - own, the Doom II menu's and --map's: the map's own lumps alone, in its own format.

#include "map_lumps.h"
#include "thing_statistics.h"

#include <cstdint>

// The located way; the statistics count the Doom-format THINGS lump indexedThings (the entry
// after the map's marker, as the menu's index has it) or the map's own things.
void showLocatedMap(int16_t episode, int16_t mission, LumpLocation indexedThings);
// The own way: the search line and one line per lump of the map's own, the picture, then its
// statistics with the head given. False when the map could not be drawn (its message printed).
bool showOwnMap(const MapLumps& map, const StatisticsHead& head);
// The same for the map whose marker is the directory's entry markerIndex.
void showOwnMapAt(int32_t markerIndex, const StatisticsHead& head);
