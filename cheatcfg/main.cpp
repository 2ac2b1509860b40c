// The cheat settings editor: shows three settings stored in the game's executable and
// writes back the ones the user changed.

#include "cheat_settings.h"
#include "exe_file.h"
#include "menu.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc == 2) {
        exePath = argv[1];
    }
    int16_t version = detectExeVersion();
    if (version == exeNotOpened) {
        fprintf(stderr, "Can't open %s\n", exePath.c_str());
        return 1;
    }
    if (version < 0) {
        fprintf(stderr, "Unknown version of %s!!\n", exePath.c_str());
        return 1;
    }
    FileResult read = readSettings(version);
    if (!read.ok) {
        fprintf(stderr, "Can't read %s: %s\n", exePath.c_str(), read.reason);
        return 1;
    }
    if (!runMenu(version)) {
        return 0;
    }
    FileResult written = writeSettings(version);
    if (!written.ok) {
        fflush(stdout);
        fprintf(stderr, "Can't write %s: %s\n", exePath.c_str(), written.reason);
        return 1;
    }
    return 0;
}
