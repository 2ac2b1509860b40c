#pragma once
// Reads a lump's records in large blocks: one read refills the buffer with whole records, and
// each record is decoded from the buffer, so a map pass costs a read per few hundred records.

#include "wad_file.h"

#include <cstddef>
#include <cstdint>

inline constexpr size_t recordBufferSize = 16384;

struct RecordReader {
    FILE* stream = nullptr;
    size_t recordSize = 1;
    size_t bytesLeft = 0;          // of the lump's whole records, not yet read into the buffer
    const uint8_t* next = nullptr; // the next record in the buffer
    const uint8_t* end = nullptr;  // the end of the whole records in the buffer
    uint8_t buffer[recordBufferSize];
};

// Positions the reader at the lump's first record. It then yields the whole records of
// lumpRecordCount, fewer where the file ends early; none when the lump cannot be reached.
void startRecords(RecordReader& reader, WadFile& wad, LumpLocation lump, int recordSize);
// Bytes of the lump as they are read, up to maxBytes in all (recordSize 1, no record limit).
void startBytes(RecordReader& reader, WadFile& wad, LumpLocation lump, int64_t maxBytes);
// Records from the stream's present position, bytes of them in all (none for 0 or less).
void startRecordsHere(RecordReader& reader, WadFile& wad, int recordSize, int64_t bytes);

// Reads the next block into the buffer; false when nothing whole is left.
bool refillRecords(RecordReader& reader);

// The next record's bytes; nullptr after the last whole record.
inline const uint8_t* nextRecord(RecordReader& reader) {
    if (reader.next == reader.end && !refillRecords(reader)) {
        return nullptr;
    }
    const uint8_t* record = reader.next;
    reader.next += reader.recordSize;
    return record;
}

// The rest of the buffered bytes, refilled when empty; length 0 after the lump's end.
inline const uint8_t* nextBlock(RecordReader& reader, size_t& length) {
    if (reader.next == reader.end && !refillRecords(reader)) {
        length = 0;
        return nullptr;
    }
    const uint8_t* block = reader.next;
    length = static_cast<size_t>(reader.end - reader.next);
    reader.next = reader.end;
    return block;
}
