// LVLJUMP: starts the game on the first map of a WAD file, at an optional skill.

#include "archive_launch.h"
#include "archive_wads.h"
#include "first_map.h"
#include "game_choice.h"
#include "game_process.h"
#include "launch_command.h"
#include "shown_text.h"
#include "standard_options.h"
#include "wad_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* helpText =
    "usage: lvljump [-1|-2|-3|-4|-5] <file.wad>\n"
    "Starts the game, doom, with a DOOM WAD file added and warped to the file's first\n"
    "map, at the skill given (3 without an option). The first map is the first ExMy\n"
    "entry, or in a Doom II file, which has none, the first MAP01 to MAP99.\n"
    "A .zip, .pk3 or .7z file: its WADs are written to a private folder, all given to\n"
    "the game, and removed when it ends.\n";

constexpr ProgramHelp help = {"lvljump", helpText, "A WAD file"};

} // namespace

int main(int argc, char** argv) {
    int status = 0;
    if (answeredAtStart(argc, argv, help, status)) {
        return status;
    }
    if (argc != 2 && argc != 3) {
        std::fputs("usage: LVLJUMP [-1|2|3|4|5] <file.wad>\n", stderr);
        return 1;
    }
    const char* wadArgument = argv[argc - 1];
    ArchiveWads archive;
    if (openArchiveWads(wadArgument, archive) != ArchiveStatus::notArchive) {
        return launchArchive(wadArgument, archive, argc == 3 ? argv[1] : nullptr);
    }
    if (!openWadFile(launcherWad, wadArgument)) {
        std::fprintf(stderr, "Can't open %s, exiting\n", shownText(stderr, wadArgument).text());
        return 1;
    }
    if (!readWadHeader(launcherWad)) {
        std::fputs("This is not a .WAD file, exiting\n", stdout);
        closeWadFile(launcherWad);
        return 1;
    }
    if (!findFirstMap(launcherWad)) {
        std::printf("Cant find any map in this file! (%s)\n",
                    shownText(stdout, wadArgument).text());
        closeWadFile(launcherWad);
        return 1;
    }
    if (argc == 3) {
        applySkillOption(argv[1]);
    }
    gameProgram = chooseGame(firstMap, gameSearchFolders(std::getenv("PATH")));
    char commandLine[launchCommandSize];
    buildLaunchCommand(commandLine, wadArgument);
    closeWadFile(launcherWad);
    // -1, nothing started, ends as 255.
    return static_cast<uint8_t>(runCommandLine(commandLine, wadArgument, launcherWad.isIwad));
}
