#pragma once
// The table of how many things of each known type a map holds at each skill class.

#include "map_lumps.h"

#include <cstdint>

// Counts the things of the map's THINGS lump as the map index locates it, prints the table on a
// blue screen and waits for a key.
void showThingStatistics(int16_t episode, int16_t mission);
// The same table for one map counted from its own lumps in its own format (a TEXTMAP's things
// up to any fault in it).
void showMapThingStatistics(int16_t episode, int16_t mission, const MapLumps& map);
