#include "map_option.h"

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

constexpr int mapCommandArguments = 4; // levplot --map NAME file.wad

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

std::string capitalName(const char* name) {
    std::string capitals = name;
    for (char& c : capitals) {
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return capitals;
}

} // namespace

bool isMapCommand(int argc, char** argv) {
    return argc >= 3 && std::strcmp(argv[1], "--map") == 0;
}

int runMapCommand(int argc, char** argv) {
    if (argc != mapCommandArguments) {
        std::fprintf(stderr, "usage: LEVPLOT --map <name> <file.wad>\n");
        return 1;
    }
    const char* path = argv[3];
    if (!openWadFile(wadFile, path)) {
        std::fprintf(stderr, "Can't open %s, exiting\n", shownText(stderr, path));
        return 1;
    }
    wadFileName = path;
    std::string name = capitalName(argv[2]);
    MapLumps map{};
    StatisticsHead head{};
    bool found = !name.empty() && name.size() <= lumpNameSize && readWadHeader(wadFile) &&
                 findMapNamed(wadFile, name.c_str(), map) && headForName(map, head);
    if (!found) {
        // Each shownText result lasts until its next call: the name's is kept apart.
        std::string shownName = shownText(stderr, name.c_str());
        std::fprintf(stderr, "No map %s in %s\n", shownName.c_str(), shownText(stderr, path));
        closeWadFile(wadFile);
        return 1;
    }
    setVideoMode(colourTextMode);
    setBackgroundColour(blue);
    clearScreen(wholeScreen);
    viewOwnMap(map, head);
    closeWadFile(wadFile);
    return 0;
}
