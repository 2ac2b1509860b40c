#include "map_index.h"

#include "directory_walk.h"
#include "file_maps.h"
#include "lump_name.h"

MapIndex mapIndex;

namespace {

// Episode character '1'..'3' and mission character '1'..'9' give a recorded map.
bool mapSlot(const DirEntry& marker, int& episode, int& mission) {
    char e = marker.name[1];
    char m = marker.name[3];
    if (e < '1' || e > '0' + episodeCount || m < '1' || m > '0' + missionCount) {
        return false;
    }
    episode = e - '1';
    mission = m - '1';
    return true;
}

// Slots not yet present take the member's.
void addMemberMaps(MapIndex& index, const MapIndex& found, int32_t member) {
    for (int e = 0; e < episodeCount; ++e) {
        for (int m = 0; m < missionCount; ++m) {
            if (found.present[e][m] != 0 && index.present[e][m] == 0) {
                index.present[e][m] = 1;
                index.things[e][m] = found.things[e][m];
                index.member[e][m] = member;
                index.ownMarker[e][m] = found.ownMarker[e][m];
            }
        }
    }
}

// A maps/ member's one map under its file's name: 1 when that name is an ExMy one.
int32_t indexNamedMap(WadFile& wad, const std::string& name, MapIndex& found) {
    DirEntry named = mapNameEntry(name.c_str());
    int32_t marker = firstMapMarker(wad);
    if (!isMapMarker(named) || marker < 0) {
        return 0;
    }
    int episode = 0;
    int mission = 0;
    if (name.size() == 4 && mapSlot(named, episode, mission)) {
        MapLumps map{};
        findMapAt(wad, marker, map);
        found.present[episode][mission] = 1;
        found.things[episode][mission] = map.things;
        found.ownMarker[episode][mission] = marker;
    }
    return 1;
}

} // namespace

int32_t buildMapIndex(WadFile& wad, MapIndex& index) {
    int32_t count = 0;
    forEachDirEntry(wad, [&](DirWalk& walk, int32_t, const DirEntry& marker) {
        if (!isMapMarker(marker)) {
            return WalkStep::next;
        }
        ++count;
        // The entry after the marker is its THINGS lump, and the walk goes on after it; a marker
        // with no whole entry after it still names a map, with an empty THINGS lump.
        LumpLocation things{0, 0};
        if (DirEntry next{}; nextDirEntry(walk, next)) {
            things = {next.filePos, next.size};
        }
        int episode = 0;
        int mission = 0;
        if (mapSlot(marker, episode, mission)) {
            index.present[episode][mission] = 1;
            index.things[episode][mission] = things;
            index.ownMarker[episode][mission] = -1;
        }
        return WalkStep::next;
    });
    return count;
}

int32_t buildFileMapIndex(MapIndex& index) {
    index = MapIndex{};
    int32_t count = 0;
    for (size_t member = 0; member < viewerWads.size(); ++member) {
        selectViewerWad(member);
        MapIndex found{};
        const std::string& name = viewerWads[member].mapName;
        count += name.empty() ? buildMapIndex(wadFile, found) : indexNamedMap(wadFile, name, found);
        addMemberMaps(index, found, static_cast<int32_t>(member));
    }
    selectViewerWad(0);
    return count;
}
