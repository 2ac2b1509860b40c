#include "cut_map.h"

#include "directory_walk.h"
#include "wad_file.h"
#include "wad_writer.h"

#include <cstring>
#include <vector>

namespace {

// A map's marker is followed by its ten lumps, THINGS to BLOCKMAP.
constexpr int lumpsAfterMarker = 10;

std::string lumpName(const DirEntry& entry) {
    return std::string(entry.name, strnlen(entry.name, lumpNameSize));
}

} // namespace

bool cutMap(const std::string& from, const std::string& marker, const std::string& to) {
    WadFile wad;
    std::vector<DirEntry> entries;
    auto keep = [&entries](DirWalk&, int32_t, const DirEntry& entry) {
        entries.push_back(entry);
        return WalkStep::next;
    };
    if (!openWadFile(wad, from.c_str()) || !readWadHeader(wad) || !forEachDirEntry(wad, keep)) {
        closeWadFile(wad);
        return false;
    }
    WadWriter map;
    size_t copied = 0;
    for (size_t at = 0; at < entries.size() && copied == 0; ++at) {
        if (lumpName(entries[at]) != marker) {
            continue;
        }
        for (; copied <= lumpsAfterMarker && at + copied < entries.size(); ++copied) {
            const DirEntry& lump = entries[at + copied];
            Bytes data(static_cast<size_t>(lumpBytesInFile(wad, {lump.filePos, lump.size})));
            if (!seekLump(wad, {lump.filePos, lump.size}) ||
                !readBytes(wad, data.data(), data.size())) {
                closeWadFile(wad);
                return false;
            }
            map.lump(lumpName(lump), data);
        }
    }
    closeWadFile(wad);
    if (copied != lumpsAfterMarker + 1) {
        return false;
    }
    return map.write(to);
}
