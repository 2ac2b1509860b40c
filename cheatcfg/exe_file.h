#pragma once
// Every access to the executable: recognising its version, reading the settings once and
// writing back the changed ones. Each opens the file and closes it before returning.

#include <cstdint>

// detectExeVersion's result when exePath cannot be opened for reading.
inline constexpr int16_t exeNotOpened = -2;

struct FileResult {
    bool ok;
    const char* reason; // for a failure: what went wrong, in plain words
};

// Index of the version whose length the file has exactly; -1 for none (also for anything
// but a regular file), exeNotOpened when it cannot be opened. Reads no content.
int16_t detectExeVersion();
// Fills both halves of cheatSettings from the file.
FileResult readSettings(int16_t version);
// Writes each setting whose current value differs from the one read, announcing it first.
// With nothing changed the file is not opened. A file whose length is no longer the
// version's is refused, so no write can extend it.
FileResult writeSettings(int16_t version);
