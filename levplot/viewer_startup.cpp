#include "viewer_startup.h"

#include "export_options.h"
#include "label_font.h"
#include "lump_locator.h"
#include "map_export.h"
#include "map_index.h"
#include "map_list.h"
#include "map_menu.h"
#include "map_number_index.h"
#include "map_number_menu.h"
#include "map_option.h"
#include "map_source.h"
#include "map_title_cache.h"
#include "screen.h"
#include "shown_text.h"
#include "viewer_state.h"

WadMenu loadWadMenu(FILE* stream) {
    attachWadStream(wadFile, stream);
    for (auto& row : mapIndex.present) {
        for (int16_t& flag : row) {
            flag = 0;
        }
    }
    if (!readWadHeader(wadFile)) {
        return WadMenu::none;
    }
    if (buildMapIndex(wadFile, mapIndex) != 0) {
        return WadMenu::episodes;
    }
    return buildMapNumberIndex(wadFile, mapNumberIndex) != 0 ? WadMenu::mapNumbers : WadMenu::none;
}

bool loadWadMaps(FILE* stream) {
    return loadWadMenu(stream) == WadMenu::episodes;
}

void resetViewerState() {
    closeWadFile(wadFile);
    wadFile = WadFile{};
    wadFileName.clear();
    mapIndex = MapIndex{};
    mapNumberIndex = MapNumberIndex{};
    levelLumps = LevelLumps{};
    freeOwnMap();
    forgetMapTitles();
}

int runLevplot(int argc, char** argv) {
    if (isListCommand(argc, argv)) {
        return runMapList(argc, argv);
    }
    if (!registerLabelFont()) {
        std::fprintf(stderr, "Can't register modern font! Exiting");
        return 1;
    }
    if (isExportCommand(argc, argv)) {
        return runMapExport(argc, argv);
    }
    if (isMapCommand(argc, argv)) {
        return runMapCommand(argc, argv);
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: LEVPLOT <file.wad>\n");
        return 1;
    }
    if (!openWadFile(wadFile, argv[1])) {
        std::fprintf(stderr, "Can't open %s, exiting\n", shownText(stderr, argv[1]));
        return 1;
    }
    FILE* stream = wadFile.stream;
    wadFileName = argv[1];
    WadMenu menu = loadWadMenu(stream);
    if (menu == WadMenu::episodes) {
        runMapMenu();
    } else if (menu == WadMenu::mapNumbers) {
        runMapNumberMenu();
    }
    closeWadFile(wadFile);
    return menu != WadMenu::none ? 0 : 1;
}
