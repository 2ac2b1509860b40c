#include "map_menu.h"

#include "lump_locator.h"
#include "map_drawing.h"
#include "map_index.h"
#include "map_lumps.h"
#include "menu_input.h"
#include "screen.h"
#include "shown_text.h"
#include "thing_statistics.h"
#include "viewer_state.h"

#include <cstdio>

namespace {

void printMapGrid() {
    std::printf("Maps in this file (%s)\nMission\t\tEpisode 1\tEpisode 2\tEpisode 3\n",
                shownText(stdout, wadFileName.c_str()).text());
    for (int mission = 1; mission <= missionCount; ++mission) {
        std::printf("   %d\t\t", mission);
        for (int episode = 1; episode <= episodeCount; ++episode) {
            bool present = mapIndex.present[episode - 1][mission - 1] != 0;
            std::printf(present ? "   X\t\t" : "   -\t\t");
        }
        std::printf("\n");
    }
    std::printf("\nSelect Episode and Mission to draw map on: (or 0 to Quit) ");
    std::fflush(stdout);
}

// The chosen map's own lumps, where they are in the Hexen or the text format: such a map is
// drawn and counted from them, where a Doom-format map keeps the located lumps.
MapLumps chosenMap;
bool chosenInOwnFormat = false;

bool inOwnFormat(MapLumps& map) {
    return locatedMarkerIndex >= 0 && findMapAt(wadFile, locatedMarkerIndex, map) &&
           map.format != MapFormat::doom;
}

} // namespace

bool viewMap(int64_t episode, int64_t mission) {
    if (episode < 1 || episode > episodeCount) {
        std::printf("Valid range for Episode is 1,2 or 3!\n");
        return false;
    }
    if (mission < 1 || mission > missionCount) {
        std::printf("Valid range for Level is 1, 2, 3 ... to 9!\n");
        return false;
    }
    if (mapIndex.present[episode - 1][mission - 1] == 0) {
        return false;
    }
    locateLevelLumps(static_cast<int16_t>(episode), static_cast<int16_t>(mission));
    chosenInOwnFormat = inOwnFormat(chosenMap);
    if (chosenInOwnFormat) {
        drawOwnMap(chosenMap);
    } else if (loadVertices()) {
        std::fflush(stdout);
        drawMap();
        freeVertices();
    }
    return true;
}

void showMapChoice(int64_t episode, int64_t mission) {
    if (!viewMap(episode, mission)) {
        return;
    }
    auto e = static_cast<int16_t>(episode);
    auto m = static_cast<int16_t>(mission);
    if (chosenInOwnFormat) {
        showMapThingStatistics(e, m, chosenMap);
    } else {
        showThingStatistics(e, m);
    }
}

void runMapMenu() {
    setVideoMode(colourTextMode);
    for (;;) {
        setBackgroundColour(blue);
        clearScreen(wholeScreen);
        printMapGrid();
        int64_t episode = 0;
        MenuInput read = readMenuNumber(episode);
        if (read == MenuInput::endOfInput || (read == MenuInput::number && episode == 0)) {
            return;
        }
        if (read == MenuInput::notNumber) {
            continue;
        }
        int64_t mission = 0;
        read = readMenuNumber(mission);
        if (read == MenuInput::endOfInput) {
            return;
        }
        if (read == MenuInput::number) {
            showMapChoice(episode, mission);
        }
    }
}
