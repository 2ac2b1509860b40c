#pragma once
// Every access to the executable: recognising its version, reading the settings once and
// writing back the changed ones. Each opens the file and closes it before returning.

#include <cstdint>

// detectExeVersion's result when exePath cannot be opened for reading.
inline constexpr int16_t exeNotOpened = -2;

enum class FileOutcome {
    done,
    notOpened,        // cannot be opened for writing, or its mode has no write bit
    changedSinceRead, // another file (device, inode, change time), length or setting bytes
    failed,           // a read or write failed; see the reason
};

struct FileResult {
    FileOutcome outcome;
    const char* reason; // for a failure: what went wrong, in plain words
};

// The file readSettings read; only that same file is ever written.
struct ExeIdentity {
    uint64_t device;
    uint64_t inode;
    int64_t changeSeconds;
    int64_t changeNanoseconds;
};
extern ExeIdentity exeAsRead;

// Index of the version whose length the file has exactly; -1 for none (also for anything
// but a regular file), exeNotOpened when it cannot be opened. Reads no content.
int16_t detectExeVersion();
// Fills both halves of cheatSettings from the file and records which file it is.
FileResult readSettings(int16_t version);
// Announces each setting whose current value differs from the one read, then writes them all
// with one positioned write of their span. With nothing changed the file is not opened.
// Right before the write the file must still be the one read, with its length and the three
// bytes as read; otherwise nothing is written.
FileResult writeSettings(int16_t version);
