#pragma once
// Which of the maps MAP01 to MAP99 a WAD file holds, for files without an ExMy marker.

#include "lump_name.h"
#include "wad_file.h"

#include <cstdint>

struct MapNumberIndex {
    // [n]: 1 when the file holds a marker MAPnn.
    int16_t present[mapNumberLimit + 1];
    // [n]: the directory index of the first marker MAPnn; meaningful where present is 1.
    int32_t markerEntry[mapNumberLimit + 1];
    // [n]: the WAD of the file that holds it; likewise.
    int32_t member[mapNumberLimit + 1];
};

extern MapNumberIndex mapNumberIndex;

// Walks the directory once and records the first marker of each map number, the index cleared
// first. Returns how many map numbers are present.
int32_t buildMapNumberIndex(WadFile& wad, MapNumberIndex& index);
// The same over the WADs of the viewer's file, each map from the first WAD that holds it; a
// maps/ member's map under the number its file's name gives.
int32_t buildFileMapNumberIndex(MapNumberIndex& index);
bool mapNumberPresent(const MapNumberIndex& index, int64_t number);
// The highest map number present; 0 for none.
int highestMapNumber(const MapNumberIndex& index);
