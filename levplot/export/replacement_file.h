#pragma once
// A file written in full under no name and only then put in place, over any file of its name,
// so that a write that fails or is stopped never leaves part of a file behind.

#include <cstdio>

struct ReplacementFile {
    int folder = -1; // the folder's descriptor, owned by the caller
    const char* name = nullptr;
    FILE* stream = nullptr;    // open from start to finish or discard
    char scratchName[32] = {}; // the hidden name used where the file system has no unnamed files
    int error = 0;             // errno of the failure
};

// Opens an unnamed file in the folder (a hidden scratch file where the file system offers none).
// False, with error set, when the folder takes no file. From the first call on, SIGINT, SIGTERM
// and SIGHUP remove any scratch file left and then end the run as the signal would.
bool startReplacement(ReplacementFile& file, int folder, const char* name);
// Writes out and syncs the file, then gives it the name, replacing what was there. False, with
// error set and nothing left of the new file, when any write failed.
bool finishReplacement(ReplacementFile& file);
// Drops the unfinished file.
void discardReplacement(ReplacementFile& file);
