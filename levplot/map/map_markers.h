#pragma once
// The maps a WAD file names, in any numbering a game uses (ExMy and MAPxx), and on request the
// text maps of any other name.

#include "wad_file.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// "E1M1", "MAP01" or a text map's name, zero-ended, and where its map is: the member of
// viewerWads holding it (0 for a WAD file) and the directory index there of its marker.
struct MapName {
    char text[lumpNameSize + 1];
    size_t member;
    int32_t markerIndex;
};

// Which names a listing takes.
enum class ListedNames : uint8_t {
    markers,           // entries named exactly E<digit>M<digit> or MAP<two digits, not 00>
    markersAndTextMaps // and every other entry whose next entry is TEXTMAP
};

// Walks the directory once and lists, in directory order and each name once, the entries the
// choice takes; a marker's is the first entry of its name.
std::vector<MapName> listMapMarkers(WadFile& wad, ListedNames listed = ListedNames::markers);
// The same over the WADs of the viewer's file in order, each name once; a maps/ member gives
// its map's name, its marker the first its WAD holds. The first WAD is selected after it.
std::vector<MapName> listFileMapMarkers(ListedNames listed = ListedNames::markers);
