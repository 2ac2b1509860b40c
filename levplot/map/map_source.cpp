#include "map_source.h"

#include "shown_text.h"
#include "viewer_state.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

ShownMap shownMap;

namespace {

constexpr const char* doomLabelNamespaces[] = {"doom", "heretic", "strife", "zdoomtranslated"};

int linedefSize(MapFormat format) {
    return format == MapFormat::hexen ? hexenLinedefRecordSize : linedefRecordSize;
}

int thingSize(MapFormat format) {
    return format == MapFormat::hexen ? hexenThingRecordSize : thingRecordSize;
}

bool sameLump(const LumpLocation& a, const LumpLocation& b) {
    return a.filePos == b.filePos && a.size == b.size;
}

} // namespace

const TextMap* heldTextOf(const MapSource& source) {
    const bool held = shownMap.ownLumps && shownMap.own.format == MapFormat::udmf &&
                      source.format == MapFormat::udmf &&
                      sameLump(shownMap.own.textmap, source.textmap);
    return held ? &shownMap.text : nullptr;
}

// A text map's line count is that of its TEXTMAP's blocks; a binary map's, its lump's records.
int32_t sourceLineCount(WadFile& wad, const MapSource& source) {
    if (source.format != MapFormat::udmf) {
        return lumpRecordCount(wad, source.linedefs, linedefSize(source.format));
    }
    if (const TextMap* held = heldTextOf(source); held != nullptr) {
        return static_cast<int32_t>(held->lines.size());
    }
    TextMap text;
    readTextmap(wad, source.textmap, TextmapParts::all, text);
    return static_cast<int32_t>(text.lines.size());
}

int32_t sourceThingCount(WadFile& wad, const MapSource& source) {
    if (source.format != MapFormat::udmf) {
        return lumpRecordCount(wad, source.things, thingSize(source.format));
    }
    return forEachSourceThing(wad, source, [](const auto&) {});
}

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

MapSource locatedMapSource() {
    MapSource source{};
    std::memcpy(source.marker, levelId, sizeof levelId);
    source.things = levelLumps.things;
    source.linedefs = levelLumps.linedefs;
    source.vertexes = levelLumps.vertexes;
    return source;
}

MapSource ownMapSource(const MapLumps& map) {
    MapSource source{};
    source.format = map.format;
    std::memcpy(source.marker, map.marker, sizeof source.marker);
    source.things = map.things;
    source.linedefs = map.linedefs;
    source.vertexes = map.vertexes;
    source.textmap = map.textmap;
    return source;
}

bool mapSourceAt(WadFile& wad, int32_t markerIndex, MapSource& source) {
    MapLumps map{};
    if (!findMapAt(wad, markerIndex, map)) {
        return false;
    }
    source = ownMapSource(map);
    return true;
}

MapLoad loadShownMap(const MapSource& source, LumpReport report) {
    shownMap.ownLumps = true;
    shownMap.own = source;
    shownMap.exitLabelsOnly = source.format == MapFormat::hexen;
    if (source.format != MapFormat::udmf) {
        if (!loadVertexLump(source.vertexes, report)) {
            freeShownMap();
            return MapLoad::noVertexes;
        }
        return MapLoad::loaded;
    }
    if (!readTextmap(wadFile, source.textmap, TextmapParts::all, shownMap.text)) {
        std::fprintf(stderr, "Can't read %s: TEXTMAP line %ld: %s\n",
                     shownText(stderr, source.marker).text(),
                     static_cast<long>(shownMap.text.error.line),
                     shownText(stderr, shownMap.text.error.what).text());
        return MapLoad::badTextmap;
    }
    shownMap.exitLabelsOnly = !takesDoomLabels(shownMap.text.nameSpace);
    return MapLoad::loaded;
}

void freeShownMap() {
    freeVertices();
    shownMap = ShownMap{};
}

MapSource shownMapSource() {
    return shownMap.ownLumps ? shownMap.own : locatedMapSource();
}

int32_t shownLineCount() {
    return sourceLineCount(wadFile, shownMapSource());
}

int32_t shownThingCount() {
    return sourceThingCount(wadFile, shownMapSource());
}
