#include "map_title_cache.h"

#include "map_markers.h"
#include "viewer_state.h"

#include <cstring>
#include <vector>

namespace {

// The file the titles are of, as far as its stream and header tell it apart.
struct TitledFile {
    FILE* stream = nullptr;
    int32_t lumpCount = 0;
    int32_t directoryOffset = 0;
    int64_t fileLength = -1;
};

TitledFile titledFile;
std::vector<MapTitle> titles;
char single[mapTitleLimit + 1]; // a marker the file's list lacks (a text map of another name)

bool sameFile(const WadFile& wad) {
    return titledFile.stream == wad.stream && titledFile.lumpCount == wad.lumpCount &&
           titledFile.directoryOffset == wad.directoryOffset &&
           titledFile.fileLength == wad.fileLength;
}

void findTitles(WadFile& wad) {
    std::vector<MapName> names = listMapMarkers(wad);
    titles.assign(names.size(), MapTitle{});
    for (size_t i = 0; i < titles.size(); ++i) {
        std::memcpy(titles[i].marker, names[i].text, sizeof names[i].text);
    }
    findMapTitles(wad, titles.data(), static_cast<int>(titles.size()));
    titledFile = {wad.stream, wad.lumpCount, wad.directoryOffset, wad.fileLength};
}

} // namespace

const char* cachedMapTitle(WadFile& wad, const char* marker) {
    if (!sameFile(wad)) {
        findTitles(wad);
    }
    for (const MapTitle& title : titles) {
        if (std::strcmp(title.marker, marker) == 0) {
            return title.text;
        }
    }
    findMapTitle(wad, marker, single);
    return single;
}

void forgetMapTitles() {
    titledFile = TitledFile{};
    titles.clear();
}

std::vector<MapTitle> titlesOfFileMaps(const std::vector<MapName>& maps) {
    std::vector<MapTitle> titled(maps.size());
    for (size_t member = 0; member < viewerWads.size(); ++member) {
        std::vector<size_t> held;
        for (size_t i = 0; i < maps.size(); ++i) {
            if (maps[i].member == member) {
                held.push_back(i);
            }
        }
        std::vector<MapTitle> asked(held.size());
        for (size_t i = 0; i < held.size(); ++i) {
            std::memcpy(asked[i].marker, maps[held[i]].text, sizeof asked[i].marker);
        }
        selectViewerWad(member);
        findMapTitles(wadFile, asked.data(), static_cast<int>(asked.size()));
        for (size_t i = 0; i < held.size(); ++i) {
            titled[held[i]] = asked[i];
        }
    }
    selectViewerWad(0);
    return titled;
}
