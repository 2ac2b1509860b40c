#pragma once
// One existing file edited in place: opened without create or truncate, read and written in
// positioned spans, flushed to the disk and closed with every failure checked.

#include <cstddef>
#include <cstdint>

struct ByteFile {
    int fd = -1;
    int error = 0; // errno of the last failure; 0 when a read only came up short
};

// What fstat says about the open file.
struct ByteFileInfo {
    uint64_t device;
    uint64_t inode;
    // The inode's last change: a file removed and copied anew may get the old inode number.
    int64_t changeSeconds;
    int64_t changeNanoseconds;
    int64_t length;
    bool regular;
    bool writableMode; // at least one of the owner, group and other write bits is set
};

enum class ByteFileAccess {
    readOnly,
    readWrite,
};

// Never creates or truncates, and never blocks at the open (a FIFO in the file's place).
bool openByteFile(ByteFile& file, const char* path, ByteFileAccess access);
bool statByteFile(ByteFile& file, ByteFileInfo& info);
// Reads count bytes at offset; false on a failure or when the file ends first.
bool readSpan(ByteFile& file, int64_t offset, uint8_t* bytes, size_t count);
// Writes all count bytes at offset, in one write unless the system takes fewer.
bool writeSpan(ByteFile& file, int64_t offset, const uint8_t* bytes, size_t count);
// Flushes what was written to the disk (a write can still fail there), then closes. A file
// that was never opened closes successfully.
bool syncAndCloseByteFile(ByteFile& file);
// Closes without a flush, after a read-only use or a failure.
void closeByteFile(ByteFile& file);
// The last failure in plain words.
const char* byteFileReason(const ByteFile& file);
