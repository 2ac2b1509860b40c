#pragma once
// The map markers a WAD file holds, in any numbering a game uses: ExMy and MAPxx.

#include "wad_file.h"

#include <cstddef>
#include <cstdint>

// "E1M1" or "MAP01", zero-ended, and where its map is: the member of viewerWads holding it (0 for
// a WAD file) and the directory index there of the first entry of that name.
struct MapName {
    char text[6];
    size_t member;
    int32_t markerIndex;
};

// Every distinct name: E0M0 to E9M9 and MAP01 to MAP99.
inline constexpr int mapNameLimit = 199;

// Walks the directory once and lists, in directory order and each name once, every entry named
// exactly E<digit>M<digit> or MAP<two digits, not 00>. Returns how many.
int listMapMarkers(WadFile& wad, MapName (&names)[mapNameLimit]);
// The same over the WADs of the viewer's file in order, each name once; a maps/ member gives
// its map's name, its marker the first its WAD holds. Returns how many.
int listFileMapMarkers(MapName (&names)[mapNameLimit]);
