#include "map_markers.h"

#include "directory_walk.h"
#include "file_maps.h"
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

// Adds the entry's name when it is a marker's not yet listed.
void listMarker(const DirEntry& entry, MapName (&names)[mapNameLimit], int& count) {
    int length = markerLength(entry);
    MapName name{};
    std::memcpy(name.text, entry.name, static_cast<size_t>(length));
    if (length > 0 && count < mapNameLimit && !listed(names, count, name.text)) {
        names[count++] = name;
    }
}

void listWadMarkers(WadFile& wad, MapName (&names)[mapNameLimit], int& count) {
    forEachDirEntry(wad, [&](DirWalk&, int32_t, const DirEntry& entry) {
        listMarker(entry, names, count);
        return WalkStep::next;
    });
}

} // namespace

int listMapMarkers(WadFile& wad, MapName (&names)[mapNameLimit]) {
    int count = 0;
    listWadMarkers(wad, names, count);
    return count;
}

int listFileMapMarkers(MapName (&names)[mapNameLimit]) {
    int count = 0;
    for (size_t member = 0; member < viewerWads.size(); ++member) {
        selectViewerWad(member);
        const std::string& given = viewerWads[member].mapName;
        if (given.empty()) {
            listWadMarkers(wadFile, names, count);
        } else if (firstMapMarker(wadFile) >= 0) {
            listMarker(mapNameEntry(given.c_str()), names, count);
        }
    }
    selectViewerWad(0);
    return count;
}
