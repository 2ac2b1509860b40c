// The cheat settings editor: shows three settings stored in the game's executable and
// writes back the ones the user changed.

#include "cheat_settings.h"
#include "exe_file.h"
#include "menu.h"
#include "shown_text.h"
#include "standard_options.h"

#include <cstdio>

namespace {

constexpr const char* helpText =
    "usage: cheatcfg [path]\n"
    "Shows and edits the three cheat settings stored in the game's executable, path,\n"
    "or DOOM.EXE in the current folder (versions 1.2, 1.5beta and 1.6beta).\n";

constexpr ProgramHelp help = {"cheatcfg", helpText, "An executable"};

} // namespace

int main(int argc, char** argv) {
    int status = 0;
    if (answeredAtStart(argc, argv, help, status)) {
        return status;
    }
    if (argc == 2) {
        exePath = argv[1];
    }
    int16_t version = detectExeVersion();
    if (version == exeNotOpened) {
        fprintf(stderr, "Can't open %s\n", shownText(stderr, exePath.c_str()).text());
        return 1;
    }
    if (version < 0) {
        fprintf(stderr, "Unknown version of %s!!\n", shownText(stderr, exePath.c_str()).text());
        return 1;
    }
    FileResult read = readSettings(version);
    if (read.outcome != FileOutcome::done) {
        fprintf(stderr, "Can't read %s: %s\n", shownText(stderr, exePath.c_str()).text(),
                read.reason);
        return 1;
    }
    if (!runMenu(version)) {
        return 0;
    }
    FileResult written = writeSettings(version);
    fflush(stdout);
    switch (written.outcome) {
    case FileOutcome::done:
        return 0;
    case FileOutcome::notOpened:
        fprintf(stderr, "Can't open %s\n", shownText(stderr, exePath.c_str()).text());
        break;
    case FileOutcome::changedSinceRead:
        fprintf(stderr, "%s has changed since it was read; nothing written\n",
                shownText(stderr, exePath.c_str()).text());
        break;
    case FileOutcome::failed:
        fprintf(stderr, "Can't write %s: %s\n", shownText(stderr, exePath.c_str()).text(),
                written.reason);
        break;
    }
    return 1;
}
