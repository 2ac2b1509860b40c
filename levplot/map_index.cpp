#include "map_index.h"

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
    if (!seekDirectory(wad)) {
        return 0;
    }
    DirEntry entry{};
    for (int32_t entryIndex = 0; entryIndex < wad.lumpCount; ++entryIndex) {
        if (!readDirEntry(wad, entry)) {
            break;
        }
        if (!isMapMarker(entry)) {
            continue;
        }
        ++count;
        DirEntry marker = entry;
        // A marker with no whole entry after it still names a map; its THINGS lump is empty.
        LumpLocation things{0, 0};
        if (entryIndex + 1 < wad.lumpCount && readDirEntry(wad, entry)) {
            ++entryIndex;
            things = {entry.filePos, entry.size};
        }
        int episode = 0;
        int mission = 0;
        if (mapSlot(marker, episode, mission)) {
            index.present[episode][mission] = 1;
            index.things[episode][mission] = things;
        }
    }
    return count;
}
