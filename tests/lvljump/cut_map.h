#pragma once
// One map of an installed WAD file written as a PWAD of its own, for launcher runs on real maps.

#include <string>

// Copies the entry named marker and the ten lumps after it (THINGS to BLOCKMAP), as they are, into
// a new PWAD at to. False when the file cannot be read or holds no such map.
bool cutMap(const std::string& from, const std::string& marker, const std::string& to);
