#include "map_option.h"

#include "file_maps.h"
#include "map_lumps.h"
#include "map_view.h"
#include "screen.h"
#include "shown_text.h"
#include "viewer_state.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits from text on; their value, or -1 for none. text is left after them.
int readDigits(const char*& text) {
    if (!isDigit(*text)) {
        return -1;
    }
    int value = 0;
    for (; isDigit(*text); ++text) {
        value = value * 10 + (*text - '0');
    }
    return value;
}

// "E<digits>M<digits>": true with both numbers, and oneDigit when each has just one.
bool isEpisodeMission(const char* name, int& episode, int& mission, bool& oneDigit) {
    const char* text = name;
    if (*text++ != 'E') {
        return false;
    }
    const char* episodeStart = text;
    episode = readDigits(text);
    size_t episodeDigits = static_cast<size_t>(text - episodeStart);
    if (episode < 0 || *text++ != 'M') {
        return false;
    }
    const char* missionStart = text;
    mission = readDigits(text);
    oneDigit = episodeDigits == 1 && text - missionStart == 1;
    return mission >= 0 && *text == '\0';
}

// The table's head for a map found by its name; false when the name is no map's.
bool headForName(const MapLumps& map, StatisticsHead& head) {
    int episode = 0;
    int mission = 0;
    bool oneDigit = false;
    DirEntry marker{};
    std::memcpy(marker.name, map.marker, lumpNameSize);
    bool episodeMission = isEpisodeMission(map.marker, episode, mission, oneDigit);
    if (int number = mapNumberOfMarker(marker); number != 0) {
        head = {StatisticsForm::mapNumber, number, 0, nullptr};
    } else if (episodeMission && oneDigit) {
        head = {StatisticsForm::episodeLevel, episode, mission, nullptr};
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
