#pragma once
// Which of the maps E1M1 to E3M9 the WAD file holds, and where each one's THINGS lump lies.

#include "wad_file.h"

#include <cstdint>

inline constexpr int episodeCount = 3;
inline constexpr int missionCount = 9;

struct MapIndex {
    // [episode - 1][mission - 1]; 1 when a marker of that map was recorded.
    int16_t present[episodeCount][missionCount];
    // The entry after the map's marker; meaningful only where present is 1.
    LumpLocation things[episodeCount][missionCount];
    // The WAD of the file that holds the map, and for a maps/ member's map its marker's
    // directory index (-1: the marker is found by the map's name); where present is 1.
    int32_t member[episodeCount][missionCount];
    int32_t ownMarker[episodeCount][missionCount];
};

extern MapIndex mapIndex;

// Walks the directory once and records every marker E1M1..E3M9 with the entry after it. Returns
// the number of markers met, recorded or not; the index is not cleared first.
int32_t buildMapIndex(WadFile& wad, MapIndex& index);
// The same over the WADs of the viewer's file, each map from the first WAD that holds it, the
// index cleared first. Returns the number of ExMy maps met.
int32_t buildFileMapIndex(MapIndex& index);
