#include "standard_options.h"
#include "viewer_startup.h"

namespace {

constexpr const char* helpText =
    "usage: levplot <file.wad>\n"
    "       levplot --map NAME <file.wad>\n"
    "       levplot [--png dir] [--svg dir] [--size WIDTHxHEIGHT] <file.wad>\n"
    "       levplot --list <file.wad>\n"
    "Lists the maps E1M1 to E3M9 of a DOOM WAD file, or MAP01 to MAP99 of a Doom II\n"
    "file (one without ExMy maps), draws the one chosen and counts its things.\n"
    "The label font Modern.fon is looked for in the current folder, then\n"
    "as " LEVPLOT_FONT_FROM_BIN " from the program's folder, then\n"
    "as " LEVPLOT_INSTALLED_FONT ".\n"
    "With --map it draws and counts one map by its marker's name (E1M4, e4m1,\n"
    "MAP07) and ends, without the menu.\n"
    "With --png or --svg it writes every map as a picture file into that folder.\n"
    "--map goes with neither --png nor --svg.\n"
    "With --list it prints a table of every map: its format, record counts, the\n"
    "monsters and items of a single-player game at skills 1-2, 3 and 4-5, its\n"
    "secret sectors and its title; --list goes with no other option.\n"
    "The file may be a .zip, .pk3 or .7z archive (told by its first bytes): the\n"
    "maps of its WADs are taken one after another, the first of a name used, each\n"
    "as its own WAD gives it; a WAD in the top-level maps/ folder holds one map\n"
    "named by its file (maps/map05.wad is MAP05), whatever its marker says.\n";

constexpr ProgramHelp help = {"levplot", helpText, "A WAD file"};

} // namespace

int main(int argc, char** argv) {
    int status = 0;
    if (answeredAtStart(argc, argv, help, status)) {
        return status;
    }
    return runLevplot(argc, argv);
}
