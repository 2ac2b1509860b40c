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

// A binary map's lump of each kind of records, in RecordKind's order.
struct KindLump {
    LumpLocation MapSource::*lump;
    const char* name;
};
constexpr KindLump kindLumps[] = {{&MapSource::vertexes, "VERTEXES"},
                                  {&MapSource::linedefs, "LINEDEFS"},
                                  {&MapSource::sectors, "SECTORS"},
                                  {&MapSource::things, "THINGS"}};

// How many records of one kind a text map holds: those held, else its TEXTMAP's read for it.
template <typename Records>
int32_t textCount(WadFile& wad, const MapSource& source, std::vector<Records> TextMap::*records) {
    TextMap spare;
    return static_cast<int32_t>((sourceText(wad, source, TextmapParts::all, spare).*records).size());
}

} // namespace

const TextMap* heldTextOf(const MapSource& source) {
    const bool held = shownMap.ownLumps && shownMap.own.format == MapFormat::udmf &&
                      source.format == MapFormat::udmf &&
                      sameLump(shownMap.own.textmap, source.textmap);
    return held ? &shownMap.text : nullptr;
}

const TextMap& sourceText(WadFile& wad, const MapSource& source, TextmapParts parts,
                          TextMap& spare) {
    if (const TextMap* held = heldTextOf(source); held != nullptr) {
        return *held;
    }
    readTextmap(wad, source.textmap, parts, spare);
    return spare;
}

int32_t sourceVertexCount(WadFile& wad, const MapSource& source) {
    if (source.format != MapFormat::udmf) {
        return lumpRecordCount(wad, source.vertexes, vertexRecordSize);
    }
    return textCount(wad, source, &TextMap::vertices);
}

// A text map's line count is that of its TEXTMAP's blocks; a binary map's, its lump's records.
int32_t sourceLineCount(WadFile& wad, const MapSource& source) {
    if (source.format != MapFormat::udmf) {
        return lumpRecordCount(wad, source.linedefs, linedefSize(source.format));
    }
    return textCount(wad, source, &TextMap::lines);
}

int32_t sourceSectorCount(WadFile& wad, const MapSource& source) {
    if (source.format != MapFormat::udmf) {
        return lumpRecordCount(wad, source.sectors, sectorRecordSize);
    }
    return textCount(wad, source, &TextMap::sectors);
}

int32_t sourceThingCount(WadFile& wad, const MapSource& source) {
    if (source.format != MapFormat::udmf) {
        return lumpRecordCount(wad, source.things, thingSize(source.format));
    }
    return forEachSourceThing(wad, source, [](const auto&) {});
}

RecordLump sourceRecordLump(const WadFile& wad, const MapSource& source, RecordKind kind) {
    if (source.format == MapFormat::udmf) {
        return {"TEXTMAP", true};
    }
    const KindLump& kindLump = kindLumps[static_cast<size_t>(kind)];
    const LumpLocation& lump = source.*kindLump.lump;
    bool whole = lump.filePos >= 0 && lump.size >= 0 && lumpBytesInFile(wad, lump) == lump.size;
    return {kindLump.name, whole};
}

SecretRule sourceSecretRule(WadFile& wad, const MapSource& source) {
    if (source.format != MapFormat::udmf) {
        return source.format == MapFormat::hexen ? SecretRule::zdoom : SecretRule::doom;
    }
    TextMap spare;
    const TextMap& text = sourceText(wad, source, TextmapParts::things, spare);
    return takesDoomLabels(text.nameSpace) ? SecretRule::doom : SecretRule::zdoom;
}

bool holdSourceRecords(const MapSource& source) {
    return source.format != MapFormat::udmf ||
           loadShownMap(source, LumpReport::quiet) == MapLoad::loaded;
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
    source.sectors = levelLumps.sectors;
    return source;
}

MapSource ownMapSource(const MapLumps& map) {
    MapSource source{};
    source.format = map.format;
    std::memcpy(source.marker, map.marker, sizeof source.marker);
    source.things = map.things;
    source.linedefs = map.linedefs;
    source.vertexes = map.vertexes;
    source.sectors = map.sectors;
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
