#pragma once
// One map's lumps copied out of a WAD file into a WAD a test writes.

#include "wad_writer.h"

#include <string>

// A Doom map's marker is followed by its ten lumps, THINGS to BLOCKMAP.
inline constexpr int doomMapLumps = 10;

// Appends the entry named marker and the lumps entries after it, as they are, to into; the
// marker takes newMarker's name when one is given. False when the file cannot be read or holds
// no such marker with that many entries after it.
bool copyMap(const std::string& from, const std::string& marker, int lumps, WadWriter& into,
             const std::string& newMarker = "");
