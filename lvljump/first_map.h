#pragma once
// The one WAD file the launcher reads, and the first map it finds there.

#include "wad_file.h"

inline constexpr int warpTextSize = 4;

// Open from the argument check until just before the game is started or a message ends the run.
extern WadFile launcherWad;
// Episode character, a blank, mission character: "1 1" until the search stores the map's.
extern char warpText[warpTextSize];

// Walks the directory of a file whose header has been read, up to the first map marker; announces
// it and stores its episode and mission characters in warpText. False when the walk ends without
// one (a count of 0 or less, an unreachable directory, an entry cut short by the end of the file).
bool findFirstMap(WadFile& wad);
