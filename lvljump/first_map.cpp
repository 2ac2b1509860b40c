#include "first_map.h"

#include "directory_walk.h"
#include "lump_name.h"
#include "shown_text.h"

#include <cstdio>

WadFile launcherWad;
char warpText[warpTextSize] = "1 1";
MapNumbering warpNumbering = MapNumbering::episodeMission;

namespace {

void takeEpisodeMap(const DirEntry& marker) {
    std::printf("Found Episode %c Mission %c, warping to the rigth place . . .\n",
                shownCharacter(stdout, marker.name[1]), shownCharacter(stdout, marker.name[3]));
    warpText[0] = marker.name[1];
    warpText[1] = ' ';
    warpText[2] = marker.name[3];
    warpText[3] = '\0';
    warpNumbering = MapNumbering::episodeMission;
}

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
    // An ExMy marker anywhere wins, so the first MAPxx is only kept until the walk ends.
    DirEntry numbered{};
    bool foundNumbered = false;
    bool foundEpisode = false;
    forEachDirEntry(wad, [&](DirWalk&, int32_t, const DirEntry& entry) {
        if (isMapMarker(entry)) {
            takeEpisodeMap(entry);
            foundEpisode = true;
            return WalkStep::stop;
        }
        if (!foundNumbered && isMapNumberMarker(entry)) {
            numbered = entry;
            foundNumbered = true;
        }
        return WalkStep::next;
    });
    if (foundEpisode) {
        return true;
    }
    if (foundNumbered) {
        takeNumberedMap(numbered);
    }
    return foundNumbered;
}
