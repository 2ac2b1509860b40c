#pragma once

#include "wad_file.h"

// Walks the directory of a file whose header has been read, up to the first map marker; announces
// it and stores its episode and mission characters in warpText. False when the walk ends without
// one (a count of 0 or less, an unreachable directory, an entry cut short by the end of the file).
bool findFirstMap(WadFile& wad);
