#include "map_number_index.h"

#include "directory_walk.h"
#include "file_maps.h"
#include "lump_name.h"

MapNumberIndex mapNumberIndex;

int32_t buildMapNumberIndex(WadFile& wad, MapNumberIndex& index) {
    index = MapNumberIndex{};
    int32_t present = 0;
    forEachDirEntry(wad, [&](DirWalk&, int32_t entryIndex, const DirEntry& entry) {
        int number = mapNumberOfMarker(entry);
        if (number != 0 && index.present[number] == 0) {
            index.present[number] = 1;
            index.markerEntry[number] = entryIndex;
            ++present;
        }
        return WalkStep::next;
    });
    return present;
}

namespace {

void addMap(MapNumberIndex& index, int number, int32_t marker, size_t member, int32_t& present) {
    if (number != 0 && index.present[number] == 0) {
        index.present[number] = 1;
        index.markerEntry[number] = marker;
        index.member[number] = static_cast<int32_t>(member);
        ++present;
    }
}

} // namespace

int32_t buildFileMapNumberIndex(MapNumberIndex& index) {
    index = MapNumberIndex{};
    int32_t present = 0;
    for (size_t member = 0; member < viewerWads.size(); ++member) {
        selectViewerWad(member);
        const std::string& name = viewerWads[member].mapName;
        if (!name.empty()) {
            int32_t marker = firstMapMarker(wadFile);
            addMap(index, marker < 0 ? 0 : mapNumberOfMarker(mapNameEntry(name.c_str())), marker,
                   member, present);
            continue;
        }
        MapNumberIndex found;
        buildMapNumberIndex(wadFile, found);
        for (int number = 1; number <= mapNumberLimit; ++number) {
            addMap(index, found.present[number] != 0 ? number : 0, found.markerEntry[number],
                   member, present);
        }
    }
    selectViewerWad(0);
    return present;
}

bool mapNumberPresent(const MapNumberIndex& index, int64_t number) {
    return number >= 1 && number <= mapNumberLimit && index.present[number] != 0;
}

int highestMapNumber(const MapNumberIndex& index) {
    for (int number = mapNumberLimit; number >= 1; --number) {
        if (index.present[number] != 0) {
            return number;
        }
    }
    return 0;
}
