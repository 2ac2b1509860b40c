#include "viewer_state.h"

#include "shown_text.h"

#include <cstdio>

WadFile wadFile;
std::string wadFileName;

bool openViewerWad(const char* path) {
    if (!openWadFile(wadFile, path)) {
        std::fprintf(stderr, "Can't open %s, exiting\n", shownText(stderr, path).text());
        return false;
    }
    wadFileName = path;
    return true;
}
