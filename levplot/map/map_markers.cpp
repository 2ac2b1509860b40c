#include "map_markers.h"

#include "directory_walk.h"
#include "lump_name.h"

#include <cstring>

namespace {

// The marker's name length: 4 for ExMy, 5 for MAPxx, 0 for any other entry.
int markerLength(const DirEntry& entry) {
    if (isEpisodeMissionOfOneDigit(entry)) {
        return 4;
    }
    if (mapNumberOfMarker(entry) != 0) {
        return 5;
    }
    return 0;
}

bool listed(const MapName* names, int count, const char* name) {
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(names[i].text, name) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

int listMapMarkers(WadFile& wad, MapName (&names)[mapNameLimit]) {
    int count = 0;
    forEachDirEntry(wad, [&](DirWalk&, int32_t, const DirEntry& entry) {
        int length = markerLength(entry);
        MapName name{};
        std::memcpy(name.text, entry.name, static_cast<size_t>(length));
        if (length > 0 && count < mapNameLimit && !listed(names, count, name.text)) {
            names[count++] = name;
        }
        return WalkStep::next;
    });
    return count;
}
