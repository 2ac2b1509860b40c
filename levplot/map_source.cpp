#include "map_source.h"

#include "shown_text.h"
#include "viewer_state.h"

#include <cstdio>
#include <strings.h>

MapSource mapSource;
TextMap textMap;

namespace {

constexpr const char* doomLabelNamespaces[] = {"doom", "heretic", "strife", "zdoomtranslated"};

int linedefSize(MapFormat format) {
    return format == MapFormat::hexen ? hexenLinedefRecordSize : linedefRecordSize;
}

int thingSize(MapFormat format) {
    return format == MapFormat::hexen ? hexenThingRecordSize : thingRecordSize;
}

} // namespace

bool takesDoomLabels(const char* nameSpace) {
    if (nameSpace[0] == '\0') {
        return true;
    }
    for (const char* name : doomLabelNamespaces) {
        if (strcasecmp(nameSpace, name) == 0) {
            return true;
        }
    }
    return false;
}

MapLoad loadOwnMap(const MapLumps& map, LumpReport report) {
    mapSource =
        MapSource{true, map.format, map.linedefs, map.things, map.format == MapFormat::hexen};
    if (map.format != MapFormat::udmf) {
        if (!loadVertexLump(map.vertexes, report)) {
            freeOwnMap();
            return MapLoad::noVertexes;
        }
        return MapLoad::loaded;
    }
    if (!readTextmap(wadFile, map.textmap, TextmapParts::all, textMap)) {
        std::fprintf(stderr, "Can't read %s: TEXTMAP line %ld: %s\n",
                     shownText(stderr, map.marker).text(), static_cast<long>(textMap.error.line),
                     shownText(stderr, textMap.error.what).text());
        freeOwnMap();
        return MapLoad::badTextmap;
    }
    mapSource.exitLabelsOnly = !takesDoomLabels(textMap.nameSpace);
    return MapLoad::loaded;
}

void freeOwnMap() {
    freeVertices();
    textMap = TextMap{};
    mapSource = MapSource{};
}

int32_t sourceLineCount() {
    if (!mapSource.ownLumps) {
        return lumpRecordCount(wadFile, levelLumps.linedefs, linedefRecordSize);
    }
    if (mapSource.format == MapFormat::udmf) {
        return static_cast<int32_t>(textMap.lines.size());
    }
    return lumpRecordCount(wadFile, mapSource.linedefs, linedefSize(mapSource.format));
}

int32_t sourceThingCount() {
    if (!mapSource.ownLumps) {
        return lumpRecordCount(wadFile, levelLumps.things, thingRecordSize);
    }
    if (mapSource.format == MapFormat::udmf) {
        return static_cast<int32_t>(textMap.things.size());
    }
    return lumpRecordCount(wadFile, mapSource.things, thingSize(mapSource.format));
}
