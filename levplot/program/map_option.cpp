#include "map_option.h"

#include "file_maps.h"
#include "lump_name.h"
#include "map_lumps.h"
#include "map_view.h"
#include "screen.h"
#include "shown_text.h"
#include "viewer_state.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The table's head for a map found by its name; false when the name is no map's.
bool headForName(const MapLumps& map, StatisticsHead& head) {
    DirEntry marker{};
    std::memcpy(marker.name, map.marker, lumpNameSize);
    EpisodeMission name{};
    bool episodeMission = readEpisodeMission(map.marker, lumpNameSize, name);
    if (int number = mapNumberOfMarker(marker); number != 0) {
        head = {StatisticsForm::mapNumber, number, 0, nullptr};
    } else if (episodeMission && name.episodeDigits == 1 && name.missionDigits == 1) {
        head = {StatisticsForm::episodeLevel, name.episode, name.mission, nullptr};
    } else if (episodeMission || map.format == MapFormat::udmf) {
        head = {StatisticsForm::mapName, 0, 0, map.marker};
    } else {
        return false;
    }
    return true;
}

} // namespace

int runMapCommand(const char* typedName, const char* path) {
    if (!openViewerWad(path)) {
        return 1;
    }
    std::string name = capitalName(typedName);
    MapLumps map{};
    StatisticsHead head{};
    bool found = !name.empty() && name.size() <= lumpNameSize && readViewerHeaders() &&
                 findFileMap(name.c_str(), map) && headForName(map, head);
    if (!found) {
        std::fprintf(stderr, "No map %s in %s\n", shownText(stderr, name.c_str()).text(),
                     shownText(stderr, path).text());
        closeViewerWad();
        return 1;
    }
    setVideoMode(colourTextMode);
    setBackgroundColour(blue);
    clearScreen(wholeScreen);
    bool drawn = showOwnMap(map, head);
    closeViewerWad();
    return drawn ? 0 : 1;
}
