#pragma once
// The table of how many things of each known type a map holds at each skill class.

#include "map_source.h"

#include <cstdint>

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

// "Stats for Episode: E, Level: M."
StatisticsHead episodeLevelHead(int episode, int mission);

// Counts the things of the source, prints the table under the head on a blue screen and waits
// for a key. A TEXTMAP's things are counted up to any fault in it.
void showMapStatistics(const MapSource& source, const StatisticsHead& head);
