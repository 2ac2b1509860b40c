#pragma once
// The patcher's steps: the confirmation and the checked in-place rewrite of the stretch.

#include "patch_variant.h"

#include <cstdint>
#include <cstdio>

// Reads one line of standard input (at most lineReadLimit bytes); yes when its first character is 'Y' or 'y'.
bool readYesAnswer();

enum class PatchOutcome {
    patched,
    notOpened,      // no such file, no write bit in its mode, or another open failure
    notThisVersion, // the stretch cannot be read whole, or does not hold expectedBytes
    writeFailed,    // the rewrite, or the close after it, failed
};

struct PatchResult {
    PatchOutcome outcome;
    int errorNumber; // errno of a failed open, write or close; EIO for a short write
};

// Verifies the stretch at offset and rewrites it; the file is never created, truncated or
// extended, and is left unchanged unless the stretch held expectedBytes.
PatchResult patchFile(const char* path, int32_t offset);
