#pragma once
// The map markers a WAD file holds, in any numbering a game uses: ExMy and MAPxx.

#include "wad_file.h"

// "E1M1" or "MAP01", zero-ended.
struct MapName {
    char text[6];
};

// Every distinct name: E0M0 to E9M9 and MAP01 to MAP99.
inline constexpr int mapNameLimit = 199;

// Walks the directory and lists, in directory order and each name once, every entry named
// exactly E<digit>M<digit> or MAP<two digits, not 00>. Returns how many.
int listMapMarkers(WadFile& wad, MapName (&names)[mapNameLimit]);
// The same over the WADs of the viewer's file in order, each name once; a maps/ member gives
// its map's name. Returns how many.
int listFileMapMarkers(MapName (&names)[mapNameLimit]);
