#include "viewer_state.h"

#include "archive_wads.h"
#include "shown_text.h"

#include <cstdio>

std::vector<ViewerWad> viewerWads;
WadFile wadFile;
std::string wadFileName;

namespace {

ArchiveWads viewerArchive; // the archive's WADs own their streams; empty for a WAD file
size_t selected = 0;

void startMembers() {
    viewerWads.clear();
    selected = 0;
}

bool openArchiveMembers(const char* path) {
    startMembers();
    for (const std::string& line : viewerArchive.leftOut) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (viewerArchive.status != ArchiveStatus::opened) {
        std::fprintf(stderr, "%s\n", viewerArchive.message.c_str());
        closeArchiveWads(viewerArchive);
        return false;
    }
    for (const ArchiveWad& member : viewerArchive.wads) {
        ViewerWad wad;
        attachWadStream(wad.wad, member.stream);
        wad.mapName = member.mapName;
        viewerWads.push_back(wad);
    }
    wadFileName = path;
    wadFile = viewerWads.front().wad;
    return true;
}

} // namespace

bool openViewerWad(const char* path) {
    if (openArchiveWads(path, viewerArchive) != ArchiveStatus::notArchive) {
        return openArchiveMembers(path);
    }
    startMembers();
    if (!openWadFile(wadFile, path)) {
        std::fprintf(stderr, "Can't open %s, exiting\n", shownText(stderr, path).text());
        return false;
    }
    viewerWads.push_back({wadFile, {}});
    wadFileName = path;
    return true;
}

void attachViewerStream(FILE* stream) {
    startMembers();
    attachWadStream(wadFile, stream);
    viewerWads.push_back({wadFile, {}});
}

bool readViewerHeaders() {
    bool any = false;
    for (ViewerWad& member : viewerWads) {
        any = readWadHeader(member.wad) || any;
    }
    if (!viewerWads.empty()) {
        selected = 0;
        wadFile = viewerWads.front().wad;
    }
    return any;
}

void selectViewerWad(size_t member) {
    if (member < viewerWads.size() && member != selected) {
        viewerWads[selected].wad = wadFile;
        selected = member;
        wadFile = viewerWads[member].wad;
    }
}

size_t selectedViewerWad() {
    return selected;
}

void closeViewerWad() {
    if (!viewerArchive.wads.empty()) {
        closeArchiveWads(viewerArchive);
    } else {
        closeWadFile(wadFile);
    }
    viewerWads.clear();
    selected = 0;
    wadFile = WadFile{};
}
