#pragma once
// What the viewer's fuzz targets run once a file's maps are indexed: every map present, as
// chosen in its menu, then the viewer's state cleared.
#include "map_index.h"
#include "map_menu.h"
#include "map_number_index.h"
#include "map_number_menu.h"
#include "viewer_startup.h"

inline void showEveryMap(WadMenu menu) {
    if (menu == WadMenu::episodes) {
        for (int episode = 1; episode <= episodeCount; ++episode) {
            for (int mission = 1; mission <= missionCount; ++mission) {
                if (mapIndex.present[episode - 1][mission - 1] != 0) {
                    showMapChoice(episode, mission);
                }
            }
        }
    } else if (menu == WadMenu::mapNumbers) {
        for (int number = 1; number <= mapNumberLimit; ++number) {
            if (mapNumberPresent(mapNumberIndex, number)) {
                showMapNumberChoice(number);
            }
        }
    }
    resetViewerState();
}
