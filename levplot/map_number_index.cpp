#include "map_number_index.h"

MapNumberIndex mapNumberIndex;

int32_t buildMapNumberIndex(WadFile& wad, MapNumberIndex& index) {
    index = MapNumberIndex{};
    if (!seekDirectory(wad)) {
        return 0;
    }
    int32_t present = 0;
    DirEntry entry{};
    for (int32_t i = 0; i < wad.lumpCount && readDirEntry(wad, entry); ++i) {
        int number = mapNumberOfMarker(entry);
        if (number != 0 && index.present[number] == 0) {
            index.present[number] = 1;
            index.markerEntry[number] = i;
            ++present;
        }
    }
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
