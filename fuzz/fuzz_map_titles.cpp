// The title readers on lumps of any bytes: the input's first byte chooses the two lumps' names,
// the rest is split into their data at the first 0xFF 0xFF, in a WAD of maps that ask for titles.
#include "map_titles.h"
#include "memory_stream.h"
#include "wad_file.h"
#include "wad_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr const char* titleLumps[] = {"UMAPINFO", "ZMAPINFO", "MAPINFO", "DEHACKED", "LANGUAGE"};
constexpr size_t titleLumpCount = sizeof titleLumps / sizeof titleLumps[0];
constexpr int nameBits = 4; // the low half of the first byte names one lump, the high the other
constexpr uint8_t splitByte = 0xFF;
constexpr const char* askedMaps[] = {"MAP01", "MAP07", "E1M1", "E2M9"};
constexpr int askedCount = sizeof askedMaps / sizeof askedMaps[0];

const char* lumpNamed(unsigned choice) {
    return titleLumps[choice % titleLumpCount];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const uint8_t* rest = data + 1;
    const uint8_t* end = data + size;
    const uint8_t split[] = {splitByte, splitByte};
    const uint8_t* cut = std::search(rest, end, split, split + sizeof split);
    WadWriter writer;
    writer.lump(lumpNamed(data[0] & ((1u << nameBits) - 1)), Bytes(rest, cut));
    writer.lump(lumpNamed(data[0] >> nameBits), cut == end ? Bytes() : Bytes(cut + 2, end));
    for (const char* marker : askedMaps) {
        writer.map(marker, {}, {}, {});
    }
    std::vector<uint8_t> copy;
    FILE* stream = openMemoryStream(copy, writer.bytes().data(), writer.bytes().size());
    if (stream == nullptr) {
        return 0;
    }
    WadFile wad;
    attachWadStream(wad, stream);
    if (readWadHeader(wad)) {
        MapTitle maps[askedCount];
        for (int i = 0; i < askedCount; ++i) {
            std::snprintf(maps[i].marker, sizeof maps[i].marker, "%s", askedMaps[i]);
        }
        findMapTitles(wad, maps, askedCount);
        for (const MapTitle& map : maps) {
            char picture[2 * mapTitleLimit + 1];
            pictureNameOf(map.marker, map.text, picture, sizeof picture);
            char shown[4 * sizeof picture];
            titleAsUtf8(picture, shown, sizeof shown);
            titleAsLatin1(picture, shown, sizeof shown);
        }
    }
    closeWadFile(wad);
    return 0;
}
