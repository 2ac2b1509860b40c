#pragma once
// The viewer's open WAD file for the run.

#include "wad_file.h"

#include <string>

extern WadFile wadFile;
// The command-line argument as typed, for the menu's title line.
extern std::string wadFileName;
