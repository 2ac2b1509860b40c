#include "map_menu.h"

#include "map_index.h"
#include "map_view.h"
#include "menu_loop.h"
#include "shown_text.h"
#include "viewer_state.h"

#include <cstdio>

namespace {

constexpr int numbersPerChoice = 2; // the episode, then the mission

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

// The range checks and presence test on the numbers as read.
bool acceptedChoice(int64_t episode, int64_t mission) {
    if (episode < 1 || episode > episodeCount) {
        std::printf("Valid range for Episode is 1,2 or 3!\n");
        return false;
    }
    if (mission < 1 || mission > missionCount) {
        std::printf("Valid range for Level is 1, 2, 3 ... to 9!\n");
        return false;
    }
    return mapIndex.present[episode - 1][mission - 1] != 0;
}

} // namespace

void showMapChoice(int64_t episode, int64_t mission) {
    if (!acceptedChoice(episode, mission)) {
        return;
    }
    selectViewerWad(static_cast<size_t>(mapIndex.member[episode - 1][mission - 1]));
    if (int32_t marker = mapIndex.ownMarker[episode - 1][mission - 1]; marker >= 0) {
        showOwnMapAt(marker,
                     episodeLevelHead(static_cast<int>(episode), static_cast<int>(mission)));
    } else {
        showLocatedMap(static_cast<int16_t>(episode), static_cast<int16_t>(mission),
                       mapIndex.things[episode - 1][mission - 1]);
    }
}

void runMapMenu() {
    runMenuLoop({printMapGrid, numbersPerChoice, [](const int64_t(&numbers)[maxChoiceNumbers]) {
                     showMapChoice(numbers[0], numbers[1]);
                 }});
}
