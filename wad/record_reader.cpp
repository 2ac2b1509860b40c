#include "record_reader.h"

#include <algorithm>

namespace {

// The lump's first bytes records, or none where the lump cannot be reached.
void startAt(RecordReader& reader, WadFile& wad, LumpLocation lump, int recordSize, int64_t bytes) {
    startRecordsHere(reader, wad, recordSize, bytes > 0 && seekLump(wad, lump) ? bytes : 0);
}

} // namespace

void startRecordsHere(RecordReader& reader, WadFile& wad, int recordSize, int64_t bytes) {
    reader.stream = wad.stream;
    reader.recordSize = static_cast<size_t>(recordSize);
    reader.next = reader.buffer;
    reader.end = reader.buffer;
    reader.bytesLeft = bytes > 0 ? static_cast<size_t>(bytes) : 0;
}

void startRecords(RecordReader& reader, WadFile& wad, LumpLocation lump, int recordSize) {
    int64_t records = lumpRecordCount(wad, lump, recordSize);
    startAt(reader, wad, lump, recordSize, records * recordSize);
}

void startBytes(RecordReader& reader, WadFile& wad, LumpLocation lump, int64_t maxBytes) {
    startAt(reader, wad, lump, 1, std::min(lumpBytesInFile(wad, lump), maxBytes));
}

bool refillRecords(RecordReader& reader) {
    size_t block = recordBufferSize - recordBufferSize % reader.recordSize;
    size_t wanted = std::min(block, reader.bytesLeft);
    if (wanted == 0) {
        return false;
    }
    size_t got = std::fread(reader.buffer, 1, wanted, reader.stream);
    // A short read means the file ended: what is left of the lump is not there.
    reader.bytesLeft = got == wanted ? reader.bytesLeft - wanted : 0;
    size_t whole = got - got % reader.recordSize;
    reader.next = reader.buffer;
    reader.end = reader.buffer + whole;
    return whole > 0;
}
