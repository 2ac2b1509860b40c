#include "game_choice.h"

#include "game_process.h"
#include "shown_text.h"

#include <cstdio>
#include <cstring>

const char* chooseGame(const MapLumps& map, const std::vector<std::string>& folders) {
    if (map.format == MapFormat::hexen && !findProgram(hexenFormatGame, folders).empty()) {
        return hexenFormatGame;
    }
    return doomGame;
}

void sayMapFormat(const MapLumps& map, const char* game) {
    if (map.format == MapFormat::doom) {
        return;
    }
    const char* format = map.format == MapFormat::udmf ? "a UDMF" : "a Hexen-format";
    std::fprintf(stderr, "%s is %s map; not every game plays it\n",
                 shownText(stderr, map.marker).text(), format);
    if (std::strcmp(game, doomGame) != 0) {
        std::fprintf(stderr, "Starting %s in place of %s\n", game, doomGame);
    }
}
