#pragma once
// A map's own lumps: the entries after its marker that belong to it, never another map's, and
// the format they are in.

#include "directory_walk.h"
#include "wad_file.h"

#include <cstdint>

enum class MapFormat {
    doom,  // THINGS of 10 bytes, LINEDEFS of 14
    hexen, // BEHAVIOR among the lumps: THINGS of 20 bytes, LINEDEFS of 16
    udmf,  // TEXTMAP right after the marker, up to ENDMAP
};

struct MapLumps {
    int32_t markerIndex = -1;           // directory index of the marker
    char marker[lumpNameSize + 1] = {}; // its name as stored, zero-ended
    int32_t lumpCount = 0;              // entries after the marker that belong to the map
    MapFormat format = MapFormat::doom;
    // The first lump of each name among them; {0, 0} where the map has none.
    LumpLocation things{};
    LumpLocation linedefs{};
    LumpLocation vertexes{};
    LumpLocation sectors{};
    LumpLocation textmap{};
};

// The map whose marker is the directory's entry markerIndex; false when there is no such entry.
bool findMapAt(WadFile& wad, int32_t markerIndex, MapLumps& map);
// The map of the first entry with the whole name; false when no entry has it.
bool findMapNamed(WadFile& wad, const char* name, MapLumps& map);

// THINGS, LINEDEFS, SIDEDEFS, VERTEXES, SEGS, SSECTORS, NODES, SECTORS, REJECT, BLOCKMAP,
// BEHAVIOR, SCRIPTS, and every name beginning GL_.
bool isMapLumpName(const DirEntry& entry);

// Calls visit(entry) for each of the map's own lumps in directory order, names as stored.
// Returns false when the directory could not be read that far.
template <typename Visit> bool forEachMapLump(WadFile& wad, const MapLumps& map, Visit visit) {
    int32_t visited = 0;
    bool reached = forEachDirEntry(
        wad,
        [&](DirWalk&, int32_t, const DirEntry& entry) {
            if (visited == map.lumpCount) {
                return WalkStep::stop;
            }
            visit(entry);
            ++visited;
            return WalkStep::next;
        },
        map.markerIndex + 1);
    return reached && visited == map.lumpCount;
}
