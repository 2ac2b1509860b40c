#pragma once
// The table of how many things of each known type a map holds at each skill class.

#include <cstdint>

// Counts the things of the map's THINGS lump as the map index locates it, prints the table on a
// blue screen and waits for a key.
void showThingStatistics(int16_t episode, int16_t mission);
