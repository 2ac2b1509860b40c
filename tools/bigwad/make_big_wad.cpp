// Writes the large WAD files that the benchmarks and the hostile-input tests read:
//   make_big_wad directory N out.wad   a directory of N entries: maps E1M1..E3M9 over and over,
//                                      each a marker and ten empty lumps
//   make_big_wad limit out.wad         one map at the format's limits: 32767 linedefs,
//                                      16383 vertices, 32767 things
//   make_big_wad unlabelled out.wad    the limit map without a labelled line: the same picture
//                                      less its labels, which the difference of the two costs
//   make_big_wad map N out.wad         the same kind of map with N linedefs, N / 2 vertices
//                                      and N things (N from 2 to 32767)
//   make_big_wad oneline out.wad       one map with a single (labelled) linedef and one thing
//   make_big_wad hexen out.wad         the limit map in the Hexen format, as MAP01
//   make_big_wad spread N out.wad      N entries of no map, then MAP01..MAP99, each the one-line
//                                      map, so that the export lists every map far from the start
//   make_big_wad textmap N out.wad     the grid map of N linedefs as MAP01's TEXTMAP, laid out
//                                      as map editors write it (N from 2 to 32767)
#include "wad_writer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr long maxDirectoryEntries = 100000000;
constexpr long maxLinedefs = 32767;
constexpr int gridColumns = 128;   // vertices per row of the grid
constexpr int gridSpacing = 256;   // map units between neighbouring vertices
constexpr int gridOrigin = -16384; // the grid's lower left corner, on both axes
constexpr int thingColumns = 181;
constexpr int thingSpacing = 180;
constexpr int thingOrigin = -16000;
constexpr uint16_t allSkills = 0x07;
constexpr int16_t noSidedef = -1;
constexpr int lastMapNumber = 99; // MAP99

WadWriter directoryOf(long entries) {
    WadWriter wad;
    long written = 0;
    for (long map = 0; written < entries; ++map) {
        char marker[5];
        std::snprintf(marker, sizeof marker, "E%ldM%ld", 1 + (map / 9) % 3, 1 + map % 9);
        wad.lump(marker);
        ++written;
        for (const char* name : mapLumpNames) {
            if (written < entries) {
                wad.lump(name);
                ++written;
            }
        }
    }
    return wad;
}

int16_t gridCoordinate(int step, int spacing, int origin) {
    return static_cast<int16_t>(step * spacing + origin);
}

std::vector<VertexRecord> gridVertexes(int vertexCount) {
    std::vector<VertexRecord> vertexes;
    for (int i = 0; i < vertexCount; ++i) {
        vertexes.push_back({gridCoordinate(i % gridColumns, gridSpacing, gridOrigin),
                            gridCoordinate(i / gridColumns, gridSpacing, gridOrigin)});
    }
    return vertexes;
}

// Line i of the grid: across to the next vertex or up to the next row, in colour i % 9.
struct GridLine {
    uint16_t start, end, flags;
};

GridLine gridLine(int i, int vertexCount) {
    int start = i % vertexCount;
    int end = (i % 2 == 0) ? (start + 1) % vertexCount : (start + gridColumns) % vertexCount;
    return {static_cast<uint16_t>(start), static_cast<uint16_t>(end),
            static_cast<uint16_t>(1 << (i % 9))};
}

// Thing i of the grid: its place and a type of every colour.
ThingRecord gridThing(int i) {
    const int16_t types[] = {1, 11, 3004, 9, 2001, 2048, 14, 16};
    return {gridCoordinate(i % thingColumns, thingSpacing, thingOrigin),
            gridCoordinate(i / thingColumns, thingSpacing, thingOrigin), 0, types[i % 8],
            allSkills};
}

// A grid of vertices joined by linedefs of every colour and label (or of none), things of every
// kind.
WadWriter gridMap(int linedefCount, bool labelled = true) {
    const int vertexCount = linedefCount / 2, thingCount = linedefCount;
    const int16_t specials[] = {0, 11, 51, 77, 1};
    const int16_t door = 1; // a special that has no label
    std::vector<LinedefRecord> linedefs;
    for (int i = 0; i < linedefCount; ++i) {
        GridLine line = gridLine(i, vertexCount);
        int16_t special = labelled ? specials[i % 5] : door;
        linedefs.push_back({line.start, line.end, line.flags, special, 0, 0, noSidedef});
    }
    std::vector<ThingRecord> things;
    for (int i = 0; i < thingCount; ++i) {
        things.push_back(gridThing(i));
    }
    std::vector<VertexRecord> vertexes = gridVertexes(vertexCount);
    WadWriter wad;
    wad.map("E1M1", encodeThings(things), encodeLinedefs(linedefs), encodeVertexes(vertexes));
    return wad;
}

// The limit map's grid, lines and things in Hexen's records, its exits labelled.
WadWriter hexenLimitMap() {
    const int linedefCount = maxLinedefs, vertexCount = linedefCount / 2;
    const uint8_t specials[] = {0, 243, 244, 80, 1};
    std::vector<HexenLinedefRecord> linedefs;
    for (int i = 0; i < linedefCount; ++i) {
        GridLine line = gridLine(i, vertexCount);
        linedefs.push_back({line.start, line.end, line.flags, specials[i % 5]});
    }
    std::vector<HexenThingRecord> things;
    for (int i = 0; i < linedefCount; ++i) {
        ThingRecord thing = gridThing(i);
        things.push_back({0, thing.x, thing.y, 0, 0, thing.type,
                          static_cast<uint16_t>(thing.flags | hexenThingInSinglePlayer), 0});
    }
    WadWriter wad;
    wad.hexenMap("MAP01", encodeHexenThings(things), encodeHexenLinedefs(linedefs),
                 encodeVertexes(gridVertexes(vertexCount)));
    return wad;
}

void addOneLineMap(WadWriter& wad, const char* marker) {
    const int16_t exitSwitch = 11, playerOne = 1;
    wad.map(marker, encodeThings({{32, 32, 0, playerOne, allSkills}}),
            encodeLinedefs({{0, 1, 1, exitSwitch, 0, 0, noSidedef}}),
            encodeVertexes({{0, 0}, {64, 64}}));
}

WadWriter oneLineMap() {
    WadWriter wad;
    addOneLineMap(wad, "E1M1");
    return wad;
}

WadWriter spreadMaps(long otherEntries) {
    WadWriter wad;
    for (long i = 0; i < otherEntries; ++i) {
        wad.lump("FILLER");
    }
    for (int number = 1; number <= lastMapNumber; ++number) {
        char marker[6];
        std::snprintf(marker, sizeof marker, "MAP%02d", number);
        addOneLineMap(wad, marker);
    }
    return wad;
}

long entryCount(const char* text) {
    long entries = std::strtol(text, nullptr, 10);
    if (entries < 0 || entries > maxDirectoryEntries) {
        std::fprintf(stderr, "make_big_wad: entry count out of range\n");
        return -1;
    }
    return entries;
}

// One block as editors write it: its name, a comment with its number, one key per line.
void textBlock(std::string& text, const char* name, int number, const std::string& keys) {
    text += name;
    text += " // " + std::to_string(number) + "\n{\n" + keys + "}\n\n";
}

std::string textNumber(int value) {
    return std::to_string(value) + ".000";
}

// The grid map's vertices, lines and things in the text format, with a sidedef per line and
// one sector, the keys editors write for each.
WadWriter gridTextMap(int linedefCount) {
    const int vertexCount = linedefCount / 2, thingCount = linedefCount;
    const int specials[] = {0, 11, 51, 77, 1};
    const char* flagKeys[] = {"blocking",      "blockmonsters", "twosided",
                              "dontpegtop",    "dontpegbottom", "secret",
                              "blocksound",    "dontdraw",      "mapped"};
    std::string text = "namespace = \"doom\";\n\n";
    for (int i = 0; i < vertexCount; ++i) {
        textBlock(text, "vertex", i,
                  "x = " + textNumber(gridCoordinate(i % gridColumns, gridSpacing, gridOrigin)) +
                      ";\ny = " +
                      textNumber(gridCoordinate(i / gridColumns, gridSpacing, gridOrigin)) + ";\n");
    }
    for (int i = 0; i < linedefCount; ++i) {
        GridLine line = gridLine(i, vertexCount);
        std::string keys = "v1 = " + std::to_string(line.start) +
                           ";\nv2 = " + std::to_string(line.end) +
                           ";\nsidefront = " + std::to_string(i) + ";\n" + flagKeys[i % 9] +
                           " = true;\n";
        if (specials[i % 5] != 0) {
            keys += "special = " + std::to_string(specials[i % 5]) + ";\n";
        }
        textBlock(text, "linedef", i, keys);
    }
    for (int i = 0; i < linedefCount; ++i) {
        textBlock(text, "sidedef", i, "sector = 0;\ntexturemiddle = \"STARTAN3\";\n");
    }
    textBlock(text, "sector", 0,
              "heightfloor = 0;\nheightceiling = 128;\ntexturefloor = \"FLOOR4_8\";\n"
              "textureceiling = \"CEIL3_5\";\nlightlevel = 160;\n");
    for (int i = 0; i < thingCount; ++i) {
        ThingRecord thing = gridThing(i);
        textBlock(text, "thing", i,
                  "x = " + textNumber(thing.x) + ";\ny = " + textNumber(thing.y) +
                      ";\nangle = 90;\ntype = " + std::to_string(thing.type) +
                      ";\nskill1 = true;\nskill2 = true;\nskill3 = true;\nskill4 = true;\n"
                      "skill5 = true;\nsingle = true;\ncoop = true;\ndm = true;\n");
    }
    WadWriter wad;
    wad.textMap("MAP01", text);
    return wad;
}

int save(const WadWriter& wad, const char* path) {
    if (!wad.write(path)) {
        std::fprintf(stderr, "%s: write failed\n", path);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "directory") == 0) {
        long entries = entryCount(argv[2]);
        return entries < 0 ? 1 : save(directoryOf(entries), argv[3]);
    }
    if (argc == 4 && std::strcmp(argv[1], "spread") == 0) {
        long entries = entryCount(argv[2]);
        return entries < 0 ? 1 : save(spreadMaps(entries), argv[3]);
    }
    if (argc == 3 && std::strcmp(argv[1], "limit") == 0) {
        return save(gridMap(maxLinedefs), argv[2]);
    }
    if (argc == 3 && std::strcmp(argv[1], "unlabelled") == 0) {
        return save(gridMap(maxLinedefs, false), argv[2]);
    }
    bool grid = argc == 4 && std::strcmp(argv[1], "map") == 0;
    bool text = argc == 4 && std::strcmp(argv[1], "textmap") == 0;
    if (grid || text) {
        long linedefs = std::strtol(argv[2], nullptr, 10);
        if (linedefs < 2 || linedefs > maxLinedefs) {
            std::fprintf(stderr, "make_big_wad: linedef count out of range\n");
            return 1;
        }
        int count = static_cast<int>(linedefs);
        return save(grid ? gridMap(count) : gridTextMap(count), argv[3]);
    }
    if (argc == 3 && std::strcmp(argv[1], "oneline") == 0) {
        return save(oneLineMap(), argv[2]);
    }
    if (argc == 3 && std::strcmp(argv[1], "hexen") == 0) {
        return save(hexenLimitMap(), argv[2]);
    }
    std::fprintf(stderr, "usage: make_big_wad directory N out.wad | limit out.wad |"
                         " unlabelled out.wad | map N out.wad | oneline out.wad | spread N out.wad | textmap N out.wad |"
                         " hexen out.wad\n");
    return 1;
}
