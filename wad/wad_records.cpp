#include "wad_records.h"

#include "little_endian.h"

#include <cstring>

WadHeader decodeWadHeader(const uint8_t* bytes) {
    WadHeader header{};
    std::memcpy(header.identification, bytes, 4);
    header.lumpCount = readS32(bytes + 4);
    header.directoryOffset = readS32(bytes + 8);
    return header;
}

DirEntry decodeDirEntry(const uint8_t* bytes) {
    DirEntry entry{};
    entry.filePos = readS32(bytes);
    entry.size = readS32(bytes + 4);
    std::memcpy(entry.name, bytes + 8, lumpNameSize);
    return entry;
}

ThingRecord decodeThingRecord(const uint8_t* bytes) {
    return ThingRecord{readS16(bytes), readS16(bytes + 2), readS16(bytes + 4), readS16(bytes + 6),
                       readU16(bytes + 8)};
}

LinedefRecord decodeLinedefRecord(const uint8_t* bytes) {
    return LinedefRecord{readU16(bytes),      readU16(bytes + 2),  readU16(bytes + 4),
                         readS16(bytes + 6),  readS16(bytes + 8),  readS16(bytes + 10),
                         readS16(bytes + 12)};
}

VertexRecord decodeVertexRecord(const uint8_t* bytes) {
    return VertexRecord{readS16(bytes), readS16(bytes + 2)};
}
