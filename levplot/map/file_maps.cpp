#include "file_maps.h"

#include <algorithm>
#include <cstring>

namespace {

bool isMapLump(const DirEntry& entry) {
    constexpr char textmap[lumpNameSize] = "TEXTMAP";
    return isMapLumpName(entry) || std::memcmp(entry.name, textmap, lumpNameSize) == 0;
}

// A maps/ member's map takes the member's name.
void nameAsSelected(MapLumps& map) {
    const std::string& given = viewerWads[selectedViewerWad()].mapName;
    if (!given.empty()) {
        std::memset(map.marker, 0, sizeof map.marker);
        std::memcpy(map.marker, given.data(), std::min(given.size(), size_t{lumpNameSize}));
    }
}

} // namespace

int32_t firstMapMarker(WadFile& wad) {
    int32_t marker = -1;
    bool previousIsLump = true; // the first entry has no marker before it
    forEachDirEntry(wad, [&](DirWalk&, int32_t index, const DirEntry& entry) {
        bool lump = isMapLump(entry);
        if (lump && !previousIsLump) {
            marker = index - 1;
            return WalkStep::stop;
        }
        previousIsLump = lump;
        return WalkStep::next;
    });
    return marker;
}

DirEntry mapNameEntry(const char* name) {
    DirEntry entry{};
    std::memcpy(entry.name, name, std::min(std::strlen(name), size_t{lumpNameSize}));
    return entry;
}

bool findFileMap(const char* name, MapLumps& map) {
    for (size_t member = 0; member < viewerWads.size(); ++member) {
        selectViewerWad(member);
        const std::string& given = viewerWads[member].mapName;
        bool found = given.empty()
                         ? findMapNamed(wadFile, name, map)
                         : given == name && findSelectedMapAt(firstMapMarker(wadFile), map);
        if (found) {
            return true;
        }
    }
    selectViewerWad(0);
    return false;
}

bool findSelectedMapAt(int32_t markerIndex, MapLumps& map) {
    if (markerIndex < 0 || !findMapAt(wadFile, markerIndex, map)) {
        return false;
    }
    nameAsSelected(map);
    return true;
}
