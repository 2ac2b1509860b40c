#include "directory_walk.h"

bool startDirWalk(DirWalk& walk, WadFile& wad, int32_t first) {
    if (wad.directoryOffset < 0 || first < 0) {
        return false;
    }
    long offset = long{wad.directoryOffset} + long{first} * dirEntrySize;
    if (std::fseek(wad.stream, offset, SEEK_SET) != 0) {
        return false;
    }
    int64_t entries = int64_t{wad.lumpCount} - first;
    startRecordsHere(walk.entries, wad, dirEntrySize, entries * dirEntrySize);
    walk.index = first - 1;
    return true;
}
