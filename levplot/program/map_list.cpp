#include "map_list.h"

#include "file_maps.h"
#include "map_markers.h"
#include "map_source.h"
#include "map_tally.h"
#include "map_title_cache.h"
#include "map_titles.h"
#include "shown_text.h"
#include "viewer_state.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr const char* headLine = "Map\tFormat\tVertices\tLines\tSectors\tThings\t"
                                 "Monsters 1,2/3/4\tItems 1,2/3/4\tSecrets\tTitle\n";
constexpr const char* formatNames[] = {"Doom", "Hexen", "UDMF"}; // by MapFormat
constexpr RecordKind recordKinds[] = {RecordKind::vertices, RecordKind::lines,
                                      RecordKind::sectors, RecordKind::things};
constexpr size_t recordKindCount = std::size(recordKinds);

// What could be counted of a map; a field not counted prints '?'.
struct MapFacts {
    const char* format = formatNames[0];
    bool read[recordKindCount] = {};
    int32_t counts[recordKindCount] = {};
    MapTally tally;
};

constexpr size_t slotOf(RecordKind kind) {
    return static_cast<size_t>(kind);
}

void cannotRead(const char* lump, const char* map) {
    std::fprintf(stderr, "Can't read the %s of %s: the lump runs past the end of the file\n",
                 lump, shownText(stderr, map).text());
}

// Each kind's count where its records lie whole in the file; the others said on standard error.
bool countRecords(const MapSource& source, MapFacts& facts) {
    bool whole = true;
    for (RecordKind kind : recordKinds) {
        RecordLump lump = sourceRecordLump(wadFile, source, kind);
        facts.read[slotOf(kind)] = lump.whole;
        if (!lump.whole) {
            cannotRead(lump.name, source.marker);
            whole = false;
        }
    }
    facts.counts[slotOf(RecordKind::vertices)] = sourceVertexCount(wadFile, source);
    facts.counts[slotOf(RecordKind::lines)] = sourceLineCount(wadFile, source);
    facts.counts[slotOf(RecordKind::sectors)] = sourceSectorCount(wadFile, source);
    facts.counts[slotOf(RecordKind::things)] = sourceThingCount(wadFile, source);
    return whole;
}

// The tallies of the things and sectors read whole; false where fewer were read than counted.
bool tallyRecords(const MapSource& source, MapFacts& facts) {
    bool& sectorsRead = facts.read[slotOf(RecordKind::sectors)];
    if (sectorsRead) {
        SecretRule rule = sourceSecretRule(wadFile, source);
        int32_t read = forEachSourceSector(wadFile, source, [&facts, rule](int32_t special) {
            tallySector(facts.tally, rule, special);
        });
        sectorsRead = read == facts.counts[slotOf(RecordKind::sectors)];
    }
    bool& thingsRead = facts.read[slotOf(RecordKind::things)];
    if (thingsRead) {
        int32_t read = forEachSourceThing(
            wadFile, source, [&facts](const auto& thing) { tallyMapThing(facts.tally, thing); });
        thingsRead = read == facts.counts[slotOf(RecordKind::things)];
    }
    return sectorsRead && thingsRead;
}

// The listed map's facts from its own WAD; false after any fault, said on standard error.
bool countMap(const MapName& name, MapFacts& facts) {
    selectViewerWad(name.member);
    MapLumps map{};
    if (!findSelectedMapAt(name.markerIndex, map)) {
        return false;
    }
    MapSource source = ownMapSource(map);
    facts.format = formatNames[static_cast<size_t>(source.format)];
    bool counted = false;
    if (holdSourceRecords(source)) {
        bool whole = countRecords(source, facts);
        counted = tallyRecords(source, facts) && whole;
    }
    freeShownMap();
    return counted;
}

void putCount(bool read, int32_t count) {
    if (read) {
        std::printf("\t%ld", static_cast<long>(count));
    } else {
        std::fputs("\t?", stdout);
    }
}

void putSkillCounts(bool read, const int32_t (&counts)[skillClassCount]) {
    if (read) {
        std::printf("\t%ld/%ld/%ld", static_cast<long>(counts[0]), static_cast<long>(counts[1]),
                    static_cast<long>(counts[2]));
    } else {
        std::fputs("\t?", stdout);
    }
}

// The title in its field: a tab or line end in it would break the table's columns and lines.
void putTitle(const char* title) {
    std::string field(title);
    for (char& c : field) {
        c = c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
    }
    std::printf("\t%s\n", shownText(stdout, field.c_str()).text());
}

void printRow(const char* name, const MapFacts& facts, const char* title) {
    std::printf("%s\t%s", shownText(stdout, name).text(), facts.format);
    for (RecordKind kind : recordKinds) {
        putCount(facts.read[slotOf(kind)], facts.counts[slotOf(kind)]);
    }
    bool thingsRead = facts.read[slotOf(RecordKind::things)];
    putSkillCounts(thingsRead, facts.tally.monsters);
    putSkillCounts(thingsRead, facts.tally.items);
    putCount(facts.read[slotOf(RecordKind::sectors)], facts.tally.secrets);
    putTitle(title);
}

int listFile(const char* path) {
    if (!readViewerHeaders()) {
        std::fprintf(stderr, "%s is not a WAD file\n", shownText(stderr, path).text());
        return 1;
    }
    std::vector<MapName> maps = listFileMapMarkers(ListedNames::markersAndTextMaps);
    if (maps.empty()) {
        std::fprintf(stderr, "No map in %s\n", shownText(stderr, path).text());
        return 1;
    }
    std::vector<MapTitle> titles = titlesOfFileMaps(maps);
    std::fputs(headLine, stdout);
    int status = 0;
    for (size_t i = 0; i < maps.size(); ++i) {
        MapFacts facts;
        status = countMap(maps[i], facts) ? status : 1;
        printRow(maps[i].text, facts, titles[i].text);
    }
    return status;
}

} // namespace

int runMapList(const char* path) {
    if (!openViewerWad(path)) {
        return 1;
    }
    int status = listFile(path);
    closeViewerWad();
    return status;
}
