#include "map_view.h"

#include "map_drawing.h"
#include "lump_name.h"
#include "shown_text.h"
#include "viewer_state.h"

#include <cstdio>
#include <cstring>

namespace {

// SEGS and the GL node builders' lumps get no line, as the viewer's search passes over SEGS.
bool isReportedLump(const DirEntry& entry) {
    return !lumpNameStartsWith(entry, "SEGS") && !lumpNameStartsWith(entry, "GL_");
}

void printFoundLine(const DirEntry& entry) {
    if (!isReportedLump(entry)) {
        return;
    }
    char name[lumpNameSize + 1] = {};
    std::memcpy(name, entry.name, lumpNameSize);
    std::printf("Found %s,\tStart %ld,\tLength %ld\n", shownText(stdout, name),
                static_cast<long>(entry.filePos), static_cast<long>(entry.size));
}

} // namespace

void viewOwnMap(const MapLumps& map, const StatisticsHead& head) {
    std::printf("Searching for LevelID: %s...Found!\n", shownText(stdout, map.marker));
    forEachMapLump(wadFile, map, printFoundLine);
    drawOwnMap(map);
    showMapStatistics(map, head);
}

void viewMapAt(int32_t markerIndex, const StatisticsHead& head) {
    MapLumps map{};
    if (findMapAt(wadFile, markerIndex, map)) {
        viewOwnMap(map, head);
    }
}
