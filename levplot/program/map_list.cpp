#include "map_list.h"

#include "directory_walk.h"
#include "lump_name.h"
#include "map_lumps.h"
#include "map_source.h"
#include "map_tally.h"
#include "map_things.h"
#include "map_titles.h"
#include "record_reader.h"
#include "sector_records.h"
#include "shown_text.h"
#include "textmap_reader.h"
#include "viewer_state.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr const char* headLine = "Map\tFormat\tVertices\tLines\tSectors\tThings\t"
                                 "Monsters 1,2/3/4\tItems 1,2/3/4\tSecrets\tTitle\n";
constexpr int markerSlots = 200;       // E0M0 to E9M9, then MAP01 to MAP99

struct ListedMap {
    char name[lumpNameSize + 1];
    int32_t index; // of its marker in the directory
};

// What could be counted of a map; a field not counted prints '?'.
struct MapFacts {
    const char* format = "Doom";
    bool verticesRead = false, linesRead = false, sectorsRead = false, thingsRead = false;
    int32_t vertices = 0, lines = 0, sectors = 0, things = 0;
    MapTally tally;
};

// The slot of an export's marker (ExMy of one digit each, MAPnn), -1 for any other entry.
int markerSlot(const DirEntry& entry) {
    const char* n = entry.name;
    if (n[0] == 'E' && isDecimalDigit(n[1]) && n[2] == 'M' && isDecimalDigit(n[3]) && n[4] == '\0') {
        return (n[1] - '0') * 10 + (n[3] - '0');
    }
    int number = mapNumberOfMarker(entry);
    return number != 0 ? markerSlots / 2 + number : -1;
}

// Every marker the export lists and every other name whose next entry is TEXTMAP, each name
// once, in directory order.
std::vector<ListedMap> listMaps(WadFile& wad) {
    std::vector<ListedMap> maps;
    bool seen[markerSlots] = {};
    std::unordered_set<std::string> otherNames; // a directory may hold any number of them
    DirEntry previous{};
    forEachDirEntry(wad, [&](DirWalk&, int32_t index, const DirEntry& entry) {
        ListedMap map{};
        int slot = markerSlot(entry);
        if (slot >= 0 && !seen[slot]) {
            seen[slot] = true;
            std::memcpy(map.name, entry.name, lumpNameSize);
            map.index = index;
            maps.push_back(map);
        } else if (index > 0 && lumpNameIs(entry, "TEXTMAP") && markerSlot(previous) < 0) {
            std::memcpy(map.name, previous.name, lumpNameSize);
            map.index = index - 1;
            if (otherNames.insert(map.name).second) {
                maps.push_back(map);
            }
        }
        previous = entry;
        return WalkStep::next;
    });
    return maps;
}

// Whether the whole lump lies in the file; a lump the map lacks is whole and empty.
bool lumpIsWhole(const WadFile& wad, LumpLocation lump) {
    return lump.filePos >= 0 && lump.size >= 0 && lumpBytesInFile(wad, lump) == lump.size;
}

void cannotRead(const char* lump, const char* map) {
    std::fprintf(stderr, "Can't read the %s of %s: the lump runs past the end of the file\n",
                 lump, shownText(stderr, map).text());
}

bool countSectors(WadFile& wad, LumpLocation lump, SecretRule rule, MapFacts& facts) {
    RecordReader reader;
    startRecords(reader, wad, lump, sectorRecordSize);
    int32_t count = 0;
    for (const uint8_t* record; (record = nextRecord(reader)) != nullptr; ++count) {
        tallySector(facts.tally, rule, decodeSectorRecord(record).special);
    }
    facts.sectors = count;
    return count == lumpRecordCount(wad, lump, sectorRecordSize);
}

LumpLocation sectorsLump(WadFile& wad, const MapLumps& map) {
    LumpLocation sectors{};
    bool found = false;
    forEachMapLump(wad, map, [&](const DirEntry& entry) {
        if (!found && lumpNameIs(entry, "SECTORS")) {
            sectors = {entry.filePos, entry.size};
            found = true;
        }
    });
    return sectors;
}

// A binary map's records; false after a lump that cannot be read whole, said on standard error.
bool countBinaryMap(WadFile& wad, const MapLumps& map, MapFacts& facts) {
    bool hexen = map.format == MapFormat::hexen;
    facts.format = hexen ? "Hexen" : "Doom";
    LumpLocation sectors = sectorsLump(wad, map);
    struct Part {
        LumpLocation lump;
        const char* name;
        bool& read;
    } parts[] = {{map.vertexes, "VERTEXES", facts.verticesRead},
                 {map.linedefs, "LINEDEFS", facts.linesRead},
                 {sectors, "SECTORS", facts.sectorsRead},
                 {map.things, "THINGS", facts.thingsRead}};
    bool whole = true;
    for (Part& part : parts) {
        part.read = lumpIsWhole(wad, part.lump);
        if (!part.read) {
            cannotRead(part.name, map.marker);
            whole = false;
        }
    }
    facts.vertices = lumpRecordCount(wad, map.vertexes, vertexRecordSize);
    facts.lines =
        lumpRecordCount(wad, map.linedefs, hexen ? hexenLinedefRecordSize : linedefRecordSize);
    SecretRule rule = hexen ? SecretRule::zdoom : SecretRule::doom;
    if (facts.sectorsRead && !countSectors(wad, sectors, rule, facts)) {
        facts.sectorsRead = false;
    }
    if (facts.thingsRead) {
        facts.things = forEachThingRecord(wad, map.things, map.format, [&facts](const MapThing& t) {
            tallyMapThing(facts.tally, t);
        });
        int32_t expected =
            lumpRecordCount(wad, map.things, hexen ? hexenThingRecordSize : thingRecordSize);
        facts.thingsRead = facts.things == expected;
    }
    return whole && facts.sectorsRead && facts.thingsRead;
}

// A text map's blocks; false after a fault in its TEXTMAP, said on standard error.
bool countTextMap(WadFile& wad, const MapLumps& map, MapFacts& facts) {
    facts.format = "UDMF";
    TextMap text;
    if (!readTextmap(wad, map.textmap, TextmapParts::all, text)) {
        std::fprintf(stderr, "Can't read %s: TEXTMAP line %ld: %s\n",
                     shownText(stderr, map.marker).text(), static_cast<long>(text.error.line),
                     shownText(stderr, text.error.what).text());
        return false;
    }
    SecretRule rule = takesDoomLabels(text.nameSpace) ? SecretRule::doom : SecretRule::zdoom;
    for (const TextSector& sector : text.sectors) {
        tallySector(facts.tally, rule, sector.special);
    }
    for (const RealMapThing& thing : text.things) {
        tallyMapThing(facts.tally, thing);
    }
    facts.vertices = static_cast<int32_t>(text.vertices.size());
    facts.lines = static_cast<int32_t>(text.lines.size());
    facts.sectors = static_cast<int32_t>(text.sectors.size());
    facts.things = static_cast<int32_t>(text.things.size());
    facts.verticesRead = facts.linesRead = facts.sectorsRead = facts.thingsRead = true;
    return true;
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
    putCount(facts.verticesRead, facts.vertices);
    putCount(facts.linesRead, facts.lines);
    putCount(facts.sectorsRead, facts.sectors);
    putCount(facts.thingsRead, facts.things);
    putSkillCounts(facts.thingsRead, facts.tally.monsters);
    putSkillCounts(facts.thingsRead, facts.tally.items);
    putCount(facts.sectorsRead, facts.tally.secrets);
    putTitle(title);
}

int listWad(WadFile& wad, const char* path) {
    if (!readWadHeader(wad)) {
        std::fprintf(stderr, "%s is not a WAD file\n", shownText(stderr, path).text());
        return 1;
    }
    std::vector<ListedMap> maps = listMaps(wad);
    if (maps.empty()) {
        std::fprintf(stderr, "No map in %s\n", shownText(stderr, path).text());
        return 1;
    }
    std::vector<MapTitle> titles(maps.size());
    for (size_t i = 0; i < maps.size(); ++i) {
        std::memcpy(titles[i].marker, maps[i].name, sizeof titles[i].marker);
    }
    findMapTitles(wad, titles.data(), static_cast<int>(titles.size()));
    std::fputs(headLine, stdout);
    int status = 0;
    for (size_t i = 0; i < maps.size(); ++i) {
        MapLumps map;
        MapFacts facts;
        bool found = findMapAt(wad, maps[i].index, map);
        bool counted = found && (map.format == MapFormat::udmf ? countTextMap(wad, map, facts)
                                                               : countBinaryMap(wad, map, facts));
        if (found && map.format == MapFormat::udmf) {
            facts.format = "UDMF";
        }
        status = counted ? status : 1;
        printRow(maps[i].name, facts, titles[i].text);
    }
    return status;
}

} // namespace

int runMapList(const char* path) {
    if (!openViewerWad(path)) {
        return 1;
    }
    int status = listWad(wadFile, path);
    closeWadFile(wadFile);
    return status;
}
