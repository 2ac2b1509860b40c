#pragma once
// The table of how many things of each known type a map holds at each skill class.

#include "map_lumps.h"

#include <cstdint>

// Counts the things of the Doom-format THINGS lump given, prints the table on a blue screen and
// waits for a key.
void showThingStatistics(int16_t episode, int16_t mission, LumpLocation things);
// The same table for one map counted from its own lumps in its own format (a TEXTMAP's things
// up to any fault in it).
void showMapThingStatistics(int16_t episode, int16_t mission, const MapLumps& map);

// The head line of a table, and whether Doom II's rows follow the 30.
enum class StatisticsForm {
    episodeLevel, // "Stats for Episode: %d, Level: %d.", the 30 rows
    mapNumber,    // "Stats for Map: %d.", the 30 rows, then Doom II's
    mapName,      // "Stats for Map: %s.", the 30 rows
};

struct StatisticsHead {
    StatisticsForm form;
    int number;       // the episode, or the map number
    int mission;      // with episodeLevel
    const char* name; // with mapName: the marker's name
};

// showMapThingStatistics with the head given.
void showMapStatistics(const MapLumps& map, const StatisticsHead& head);
