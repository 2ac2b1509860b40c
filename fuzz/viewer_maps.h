#pragma once
// The viewer's fuzz targets: the run prepared, and every map present once a file's maps are
// indexed.
#include "map_index.h"
#include "map_menu.h"
#include "map_number_index.h"
#include "map_number_menu.h"
#include "screen.h"
#include "viewer_startup.h"

#include <cstdio>
#include <cstdlib>

// No window, no terminal: the off-screen buffer, keys at the end of input at once.
inline void prepareViewerRuns() {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::freopen("/dev/null", "r", stdin);
    std::freopen("/dev/null", "w", stdout);
    registerFonts(SUITE_FONT_FILE);
}

// Every map present, as chosen in its menu, then the viewer's state cleared.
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
