#include "first_map.h"

#include "shown_text.h"

#include <cstdio>

WadFile launcherWad;
char warpText[warpTextSize] = "1 1";

bool findFirstMap(WadFile& wad) {
    if (!seekDirectory(wad)) {
        return false;
    }
    DirEntry entry{};
    for (int32_t index = 0; index < wad.lumpCount; ++index) {
        if (!readDirEntry(wad, entry)) {
            return false;
        }
        if (isMapMarker(entry)) {
            std::printf("Found Episode %c Mission %c, warping to the rigth place . . .\n",
                        shownCharacter(stdout, entry.name[1]),
                        shownCharacter(stdout, entry.name[3]));
            warpText[0] = entry.name[1];
            warpText[2] = entry.name[3];
            return true;
        }
    }
    return false;
}
