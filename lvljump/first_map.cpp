#include "first_map.h"

#include "shown_text.h"

#include <cstdio>

WadFile launcherWad;
char warpText[warpTextSize] = "1 1";
MapNumbering warpNumbering = MapNumbering::episodeMission;

namespace {

void takeNumberedMap(const DirEntry& marker) {
    std::printf("Found Map %c%c, warping to the rigth place . . .\n", marker.name[3],
                marker.name[4]);
    warpText[0] = marker.name[3];
    warpText[1] = marker.name[4];
    warpText[2] = '\0';
    warpNumbering = MapNumbering::mapNumber;
}

} // namespace

bool findFirstMap(WadFile& wad) {
    if (!seekDirectory(wad)) {
        return false;
    }
    DirEntry entry{};
    // An ExMy marker anywhere wins, so the first MAPxx is only kept until the walk ends.
    DirEntry numbered{};
    bool foundNumbered = false;
    for (int32_t index = 0; index < wad.lumpCount; ++index) {
        if (!readDirEntry(wad, entry)) {
            break;
        }
        if (isMapMarker(entry)) {
            std::printf("Found Episode %c Mission %c, warping to the rigth place . . .\n",
                        shownCharacter(stdout, entry.name[1]),
                        shownCharacter(stdout, entry.name[3]));
            warpText[0] = entry.name[1];
            warpText[2] = entry.name[3];
            return true;
        }
        if (!foundNumbered && isMapNumberMarker(entry)) {
            numbered = entry;
            foundNumbered = true;
        }
    }
    if (foundNumbered) {
        takeNumberedMap(numbered);
    }
    return foundNumbered;
}
