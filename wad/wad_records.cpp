#include "wad_records.h"

#include <cstring>

WadHeader decodeWadHeader(const uint8_t* bytes) {
    WadHeader header{};
    std::memcpy(header.identification, bytes, 4);
    header.lumpCount = readS32(bytes + 4);
    header.directoryOffset = readS32(bytes + 8);
    return header;
}
