#include "launch_command.h"

#include "game_process.h"
#include "launcher_state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void buildLaunchCommand(char (&commandLine)[launchCommandSize], const char* wadArgument) {
    std::snprintf(commandLine, sizeof commandLine, "echo KRVX | doom -file %s -warp %s -skill %s",
                  wadArgument, warpText, skillText);
}

int16_t runCommandLine(const char* commandLine, const char* wadArgument) {
    if (std::strlen(commandLine) > longestLaunchCommand) {
        return -1;
    }
    const char episode[2] = {warpText[0], '\0'};
    const char mission[2] = {warpText[2], '\0'};
    const char* const arguments[] = {"doom",  "-file",  wadArgument, "-warp", episode,
                                     mission, "-skill", skillText,   nullptr};
    return runGame(arguments, "KRVX\n", gameSearchFolders(std::getenv("PATH")));
}
