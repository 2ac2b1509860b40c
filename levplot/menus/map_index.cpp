#include "map_index.h"

#include "directory_walk.h"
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
        }
        return WalkStep::next;
    });
    return count;
}
