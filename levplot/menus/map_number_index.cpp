#include "map_number_index.h"

#include "directory_walk.h"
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
