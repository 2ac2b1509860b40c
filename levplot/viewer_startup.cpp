#include "viewer_startup.h"

#include "map_menu.h"
#include "screen.h"
#include "viewer_state.h"

#include <sys/stat.h>

namespace {

// A folder opens for reading on Linux but is no WAD file: it counts as one that cannot be opened.
bool openNamedWad(const char* path) {
    struct stat info {};
    if (stat(path, &info) == 0 && S_ISDIR(info.st_mode)) {
        return false;
    }
    return openWadFile(wadFile, path);
}

} // namespace

bool indexWadStream(FILE* stream) {
    attachWadStream(wadFile, stream);
    for (auto& row : mapIndex.present) {
        for (int16_t& flag : row) {
            flag = 0;
        }
    }
    return readWadHeader(wadFile) && buildMapIndex(wadFile, mapIndex) != 0;
}

int runLevplot(int argc, char** argv) {
    if (registerFonts("Modern.fon") <= 0) {
        std::fprintf(stderr, "Can't register modern font! Exiting");
        return 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: LEVPLOT <file.wad>\n");
        return 1;
    }
    if (!openNamedWad(argv[1])) {
        std::fprintf(stderr, "Can't open %s, exiting\n", argv[1]);
        return 1;
    }
    FILE* stream = wadFile.stream;
    wadFileName = argv[1];
    bool indexed = indexWadStream(stream);
    if (indexed) {
        runMapMenu();
    }
    closeWadFile(wadFile);
    return indexed ? 0 : 1;
}
