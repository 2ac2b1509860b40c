#include "first_map.h"

#include "directory_walk.h"
#include "lump_name.h"
#include "shown_text.h"

#include <cstdio>

WadFile launcherWad;
char warpText[warpTextSize] = "1 1";
MapNumbering warpNumbering = MapNumbering::episodeMission;
MapLumps firstMap;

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

FirstMarkers findFirstMarkers(WadFile& wad) {
    // An ExMy marker anywhere wins, so the first MAPxx is only kept until the walk ends.
    FirstMarkers markers;
    int32_t episodeIndex = -1;
    int32_t numberedIndex = -1;
    forEachDirEntry(wad, [&](DirWalk&, int32_t index, const DirEntry& entry) {
        if (isMapMarker(entry)) {
            markers.episode = entry;
            markers.foundEpisode = true;
            episodeIndex = index;
            return WalkStep::stop;
        }
        if (!markers.foundNumbered && isMapNumberMarker(entry)) {
            markers.numbered = entry;
            markers.foundNumbered = true;
            numberedIndex = index;
        }
        return WalkStep::next;
    });
    int32_t found = markers.foundEpisode ? episodeIndex : numberedIndex;
    // Read after the walk, which holds the stream while it runs.
    if (found >= 0 && !findMapAt(wad, found, markers.map)) {
        markers.map = MapLumps{};
    }
    return markers;
}

bool takeFirstMap(const FirstMarkers& markers) {
    if (markers.foundEpisode) {
        takeEpisodeMap(markers.episode);
    } else if (markers.foundNumbered) {
        takeNumberedMap(markers.numbered);
    }
    firstMap = markers.map;
    return markers.foundEpisode || markers.foundNumbered;
}

bool findFirstMap(WadFile& wad) {
    return takeFirstMap(findFirstMarkers(wad));
}
