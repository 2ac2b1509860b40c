#pragma once
// The viewer's open WAD file for the run.

#include "wad_file.h"

#include <string>

extern WadFile wadFile;
// The command-line argument as typed, for the menu's title line.
extern std::string wadFileName;

// Opens the file as the viewer's WAD file, its name kept as typed; false, after "Can't open
// NAME, exiting" on standard error, when it cannot be opened.
bool openViewerWad(const char* path);
