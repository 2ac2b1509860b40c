#include "map_copy.h"

#include "directory_walk.h"
#include "lump_name.h"
#include "wad_file.h"

#include <cstring>
#include <vector>

namespace {

std::string lumpName(const DirEntry& entry) {
    return std::string(entry.name, strnlen(entry.name, lumpNameSize));
}

bool readEntries(WadFile& wad, std::vector<DirEntry>& entries) {
    auto keep = [&entries](DirWalk&, int32_t, const DirEntry& entry) {
        entries.push_back(entry);
        return WalkStep::next;
    };
    return readWadHeader(wad) && forEachDirEntry(wad, keep) &&
           entries.size() == static_cast<size_t>(wad.lumpCount);
}

bool readLump(WadFile& wad, const DirEntry& entry, Bytes& data) {
    data.resize(static_cast<size_t>(lumpBytesInFile(wad, {entry.filePos, entry.size})));
    return seekLump(wad, {entry.filePos, entry.size}) &&
           (data.empty() || readBytes(wad, data.data(), data.size()));
}

} // namespace

bool copyMap(const std::string& from, const std::string& marker, int lumps, WadWriter& into,
             const std::string& newMarker) {
    WadFile wad;
    std::vector<DirEntry> entries;
    if (!openWadFile(wad, from.c_str()) || !readEntries(wad, entries)) {
        closeWadFile(wad);
        return false;
    }
    size_t at = 0;
    while (at < entries.size() && !lumpNameIs(entries[at], marker.c_str())) {
        ++at;
    }
    bool whole = at + static_cast<size_t>(lumps) < entries.size();
    for (size_t i = at; whole && i <= at + static_cast<size_t>(lumps); ++i) {
        Bytes data;
        whole = readLump(wad, entries[i], data);
        bool renamed = i == at && !newMarker.empty();
        into.lump(renamed ? newMarker : lumpName(entries[i]), data);
    }
    closeWadFile(wad);
    return whole;
}
