#include "viewer_startup.h"

#include "export_options.h"
#include "label_font.h"
#include "lump_locator.h"
#include "map_export.h"
#include "map_index.h"
#include "map_menu.h"
#include "map_source.h"
#include "screen.h"
#include "viewer_state.h"

bool loadWadMaps(FILE* stream) {
    attachWadStream(wadFile, stream);
    for (auto& row : mapIndex.present) {
        for (int16_t& flag : row) {
            flag = 0;
        }
    }
    return readWadHeader(wadFile) && buildMapIndex(wadFile, mapIndex) != 0;
}

void resetViewerState() {
    closeWadFile(wadFile);
    wadFile = WadFile{};
    wadFileName.clear();
    mapIndex = MapIndex{};
    levelLumps = LevelLumps{};
    freeOwnMap();
}

int runLevplot(int argc, char** argv) {
    if (!registerLabelFont()) {
        std::fprintf(stderr, "Can't register modern font! Exiting");
        return 1;
    }
    if (isExportCommand(argc, argv)) {
        return runMapExport(argc, argv);
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: LEVPLOT <file.wad>\n");
        return 1;
    }
    if (!openWadFile(wadFile, argv[1])) {
        std::fprintf(stderr, "Can't open %s, exiting\n", argv[1]);
        return 1;
    }
    FILE* stream = wadFile.stream;
    wadFileName = argv[1];
    bool indexed = loadWadMaps(stream);
    if (indexed) {
        runMapMenu();
    }
    closeWadFile(wadFile);
    return indexed ? 0 : 1;
}
