#pragma once
// The one open WAD file of a program and the reading steps shared by the viewer and the launcher.

#include "wad_records.h"

#include <cstdint>
#include <cstdio>

struct WadFile {
    FILE* stream = nullptr;
    int32_t lumpCount = 0;       // from the header; meaningless until readWadHeader succeeded
    int32_t directoryOffset = 0; // likewise
    bool isIwad = false;         // likewise: the header says IWAD, a game's own main data
    int64_t fileLength = -1;     // bytes in the file, taken at open; -1 when it cannot be told
};

// Opens path for binary reading ("rb"); never creates anything and never waits at the open.
// Anything but a regular file (after symbolic links) is refused.
bool openWadFile(WadFile& wad, const char* path);
// Takes over an already open stream (a memory stream in the fuzz targets).
void attachWadStream(WadFile& wad, FILE* stream);
void closeWadFile(WadFile& wad);

// Reads 12 bytes at the current position and tests them; stores the counts and the kind only on
// success.
// Compares nothing with the file's length.
bool readWadHeader(WadFile& wad);

// Bytes of the lump that lie inside the file: 0 for a negative position or size, and a lump
// running past the end is cut there. Every lump reader bounds its reads with this.
int64_t lumpBytesInFile(const WadFile& wad, LumpLocation lump);
// The most records a lump read takes: the record count is a signed 16-bit number.
inline constexpr int32_t maxLumpRecords = 32767;

// Whole records of recordSize bytes within lumpBytesInFile, at most maxLumpRecords.
int32_t lumpRecordCount(const WadFile& wad, LumpLocation lump, int recordSize);
// Positions the stream at the lump's data; false for a position that cannot be reached.
bool seekLump(WadFile& wad, LumpLocation lump);
// Reads exactly n bytes; false on a short read.
inline bool readBytes(WadFile& wad, uint8_t* bytes, size_t n) {
    return std::fread(bytes, 1, n, wad.stream) == n;
}
