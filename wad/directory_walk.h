#pragma once
// The one way through a WAD file's directory: its entries in order, read in blocks.

#include "record_reader.h"
#include "wad_file.h"

#include <cstdint>

struct DirWalk {
    RecordReader entries;
    int32_t index = -1; // directory index of the entry given last
};

// What a visit of forEachDirEntry asks for.
enum class WalkStep : uint8_t { next, stop };

// Places the walk before entry first: it then gives the entries from there up to lumpCount, and
// ends early at an entry the file cuts short. False when that place cannot be reached.
bool startDirWalk(DirWalk& walk, WadFile& wad, int32_t first);
// The next entry; false, with entry untouched, after the walk's last. Inline, as a walk's
// visits are (see the README's Performance section).
inline bool nextDirEntry(DirWalk& walk, DirEntry& entry) {
    const uint8_t* bytes = nextRecord(walk.entries);
    if (bytes == nullptr) {
        return false;
    }
    entry = decodeDirEntry(bytes);
    ++walk.index;
    return true;
}

// Calls visit(walk, index, entry) for each entry from first on until one returns WalkStep::stop.
// A visit may take the entries after its own through nextDirEntry(walk, ...); the walk goes on
// after them. The stream is the walk's until it returns. False when the directory (its entry
// first) cannot be reached.
template <typename Visit> bool forEachDirEntry(WadFile& wad, Visit visit, int32_t first = 0) {
    DirWalk walk;
    if (!startDirWalk(walk, wad, first)) {
        return false;
    }
    DirEntry entry{};
    while (nextDirEntry(walk, entry)) {
        if (visit(walk, walk.index, entry) == WalkStep::stop) {
            break;
        }
    }
    return true;
}
