#include "map_lumps.h"

#include "lump_name.h"

#include <cstring>

namespace {

constexpr const char* mapLumpNames[] = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES",
                                        "SEGS",   "SSECTORS", "NODES",    "SECTORS",
                                        "REJECT", "BLOCKMAP", "BEHAVIOR", "SCRIPTS"};

void keepFirst(LumpLocation& member, bool& seen, const DirEntry& entry) {
    if (!seen) {
        member = {entry.filePos, entry.size};
        seen = true;
    }
}

// What the entries after the marker hold, read on from the stream's position.
struct LumpScan {
    bool things = false, linedefs = false, vertexes = false, sectors = false;
};

void noteLump(MapLumps& map, LumpScan& scan, const DirEntry& entry) {
    if (lumpNameIs(entry, "THINGS")) {
        keepFirst(map.things, scan.things, entry);
    } else if (lumpNameIs(entry, "LINEDEFS")) {
        keepFirst(map.linedefs, scan.linedefs, entry);
    } else if (lumpNameIs(entry, "VERTEXES")) {
        keepFirst(map.vertexes, scan.vertexes, entry);
    } else if (lumpNameIs(entry, "SECTORS")) {
        keepFirst(map.sectors, scan.sectors, entry);
    } else if (lumpNameIs(entry, "BEHAVIOR")) {
        map.format = MapFormat::hexen;
    }
}

// A binary map: its entries up to the first that is not a map lump.
void scanBinaryMap(DirWalk& walk, MapLumps& map, DirEntry first) {
    LumpScan scan;
    DirEntry entry = first;
    while (isMapLumpName(entry)) {
        noteLump(map, scan, entry);
        ++map.lumpCount;
        if (!nextDirEntry(walk, entry)) {
            return;
        }
    }
}

// A text map: TEXTMAP and every entry after it up to ENDMAP; one without ENDMAP ends before the
// next map's marker (or at the directory's end), so it never takes another map's lumps.
void scanTextMap(DirWalk& walk, MapLumps& map, const DirEntry& textmap) {
    map.format = MapFormat::udmf;
    map.textmap = {textmap.filePos, textmap.size};
    map.lumpCount = 1;
    DirEntry entry{};
    while (nextDirEntry(walk, entry)) {
        if (isMapMarker(entry) || isMapNumberMarker(entry)) {
            return;
        }
        ++map.lumpCount;
        if (lumpNameIs(entry, "ENDMAP")) {
            return;
        }
    }
}

// Fills the map from its marker, the walk just past the marker's entry.
void scanMap(DirWalk& walk, const DirEntry& marker, int32_t markerIndex, MapLumps& map) {
    map = MapLumps{};
    map.markerIndex = markerIndex;
    std::memcpy(map.marker, marker.name, lumpNameSize);
    DirEntry entry{};
    if (!nextDirEntry(walk, entry)) {
        return;
    }
    if (lumpNameIs(entry, "TEXTMAP")) {
        scanTextMap(walk, map, entry);
    } else {
        scanBinaryMap(walk, map, entry);
    }
}

} // namespace

bool isMapLumpName(const DirEntry& entry) {
    if (lumpNameStartsWith(entry, "GL_")) {
        return true;
    }
    for (const char* name : mapLumpNames) {
        if (lumpNameIs(entry, name)) {
            return true;
        }
    }
    return false;
}

bool findMapAt(WadFile& wad, int32_t markerIndex, MapLumps& map) {
    bool found = false;
    forEachDirEntry(
        wad,
        [&](DirWalk& walk, int32_t index, const DirEntry& marker) {
            scanMap(walk, marker, index, map);
            found = true;
            return WalkStep::stop;
        },
        markerIndex);
    return found;
}

bool findMapNamed(WadFile& wad, const char* name, MapLumps& map) {
    bool found = false;
    forEachDirEntry(wad, [&](DirWalk& walk, int32_t index, const DirEntry& entry) {
        if (!lumpNameIs(entry, name)) {
            return WalkStep::next;
        }
        scanMap(walk, entry, index, map);
        found = true;
        return WalkStep::stop;
    });
    return found;
}
