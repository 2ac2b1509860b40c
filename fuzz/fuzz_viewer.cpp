// The viewer's whole WAD path on an in-memory file: header, map index, and for every map present
// the locator, the vertex load, the drawing into the off-screen buffer and the statistics; for a
// file of MAP01 to MAP99 alone, the same for every map number present.
#include "map_index.h"
#include "map_menu.h"
#include "map_number_index.h"
#include "map_number_menu.h"
#include "memory_stream.h"
#include "screen.h"
#include "viewer_startup.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // No window, no terminal: the off-screen buffer, keys at the end of input at once.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::freopen("/dev/null", "r", stdin);
    std::freopen("/dev/null", "w", stdout);
    registerFonts(SUITE_FONT_FILE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> copy;
    FILE* stream = openMemoryStream(copy, data, size);
    if (stream == nullptr) {
        return 0;
    }
    WadMenu menu = loadWadMenu(stream);
    if (menu == WadMenu::episodes) {
        for (int episode = 1; episode <= 3; ++episode) {
            for (int mission = 1; mission <= 9; ++mission) {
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
    return 0;
}
