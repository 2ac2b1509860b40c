#include "map_view.h"

#include "file_maps.h"
#include "lump_locator.h"
#include "lump_name.h"
#include "map_drawing.h"
#include "map_source.h"
#include "shown_text.h"
#include "viewer_state.h"

#include <cstdio>
#include <cstring>

namespace {

// SEGS and the GL node builders' lumps get no line, as the viewer's search passes over SEGS.
bool isReportedLump(const DirEntry& entry) {
    return !lumpNameStartsWith(entry, "SEGS") && !lumpNameStartsWith(entry, "GL_");
}

void printOwnLump(const DirEntry& entry) {
    if (!isReportedLump(entry)) {
        return;
    }
    char name[lumpNameSize + 1] = {};
    std::memcpy(name, entry.name, lumpNameSize);
    printFoundLine(name, entry);
}

// The located marker's own lumps, when they are in the Hexen or the text format: such a map is
// drawn and counted from them, where a Doom-format map keeps the located lumps.
bool locatedInOwnFormat(MapLumps& map) {
    return locatedMarkerIndex >= 0 && findMapAt(wadFile, locatedMarkerIndex, map) &&
           map.format != MapFormat::doom;
}

// One map from its own lumps in its own format, drawn and waited on as the located one is,
// titled by its marker; nothing drawn when its vertexes or TEXTMAP cannot be read (see
// loadShownMap, which reports why); false then. Its records stay held for the statistics until
// freeShownMap.
bool drawOwnMap(const MapLumps& map) {
    if (loadShownMap(ownMapSource(map), LumpReport::printed) != MapLoad::loaded) {
        return false;
    }
    std::fflush(stdout);
    drawShownMap(map.marker);
    return true;
}

} // namespace

void showLocatedMap(int16_t episode, int16_t mission, LumpLocation indexedThings) {
    locateLevelLumps(episode, mission);
    MapSource counted = locatedMapSource();
    counted.things = indexedThings;
    if (MapLumps own{}; locatedInOwnFormat(own)) {
        drawOwnMap(own);
        counted = ownMapSource(own);
    } else if (loadVertices()) {
        std::fflush(stdout);
        drawShownMap(levelId);
    }
    showMapStatistics(counted, episodeLevelHead(episode, mission));
    freeShownMap();
}

bool showOwnMap(const MapLumps& map, const StatisticsHead& head) {
    std::printf("Searching for LevelID: %s...Found!\n", shownText(stdout, map.marker).text());
    forEachMapLump(wadFile, map, printOwnLump);
    bool drawn = drawOwnMap(map);
    showMapStatistics(ownMapSource(map), head);
    freeShownMap();
    return drawn;
}

void showOwnMapAt(int32_t markerIndex, const StatisticsHead& head) {
    MapLumps map{};
    if (findSelectedMapAt(markerIndex, map)) {
        showOwnMap(map, head);
    }
}
