#include "viewer_startup.h"

#include "command_line.h"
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
#include "map_list.h"
#include "map_title_cache.h"
#include "viewer_state.h"

WadMenu loadOpenFileMenu() {
    mapIndex = MapIndex{};
    if (!readViewerHeaders()) {
        return WadMenu::none;
    }
    if (buildFileMapIndex(mapIndex) != 0) {
        return WadMenu::episodes;
    }
    return buildFileMapNumberIndex(mapNumberIndex) != 0 ? WadMenu::mapNumbers : WadMenu::none;
}

WadMenu loadWadMenu(FILE* stream) {
    attachViewerStream(stream);
    return loadOpenFileMenu();
}

void resetViewerState() {
    closeViewerWad();
    wadFileName.clear();
    mapIndex = MapIndex{};
    mapNumberIndex = MapNumberIndex{};
    levelLumps = LevelLumps{};
    freeShownMap();
    forgetMapTitles();
}

namespace {

// The menu of the file's maps until it is left; 1 when the file is no WAD or holds no map.
int runMenus(const char* path) {
    if (!openViewerWad(path)) {
        return 1;
    }
    WadMenu menu = loadOpenFileMenu();
    if (menu == WadMenu::episodes) {
        runMapMenu();
    } else if (menu == WadMenu::mapNumbers) {
        runMapNumberMenu();
    }
    closeViewerWad();
    return menu != WadMenu::none ? 0 : 1;
}

} // namespace

int runLevplot(int argc, char** argv) {
    LevplotCommand command;
    CommandParse parse = parseLevplotCommand(argc, argv, command);
    // The table draws nothing, so it needs no font.
    if (command.form != LevplotForm::listMaps && !registerLabelFont()) {
        std::fprintf(stderr, "Can't register modern font! Exiting");
        return 1;
    }
    if (parse != CommandParse::ok) {
        reportCommandFault(parse, command);
        return 1;
    }
    switch (command.form) {
    case LevplotForm::listMaps:
        return runMapList(command.wadPath);
    case LevplotForm::exportMaps:
        return runMapExport(command.exportOptions);
    case LevplotForm::mapByName:
        return runMapCommand(command.mapName, command.wadPath);
    case LevplotForm::menu:
        break;
    }
    return runMenus(command.wadPath);
}
