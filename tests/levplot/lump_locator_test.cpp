#include "levplot_runner.h"
#include "viewer_fixtures.h"

#include <gtest/gtest.h>

namespace {

struct NamedLump {
    std::string name;
    size_t size;
};

// A map's lumps in the usual order, each of its own size so every position differs.
const std::vector<NamedLump> usualLumps = {
    {"THINGS", 20},  {"LINEDEFS", 56}, {"SIDEDEFS", 30}, {"VERTEXES", 16}, {"SEGS", 12},
    {"SSECTORS", 4}, {"NODES", 28},    {"SECTORS", 26},  {"REJECT", 1},    {"BLOCKMAP", 8},
};

// The lump's bytes: the square's things, lines and vertices where they fit, zeros elsewhere.
Bytes lumpData(const NamedLump& lump) {
    if (lump.name == "THINGS" && lump.size == 20) {
        return encodeThings({{50, 50, 0, 1, 7}, {20, 20, 0, 3001, 7}});
    }
    if (lump.name == "LINEDEFS" && lump.size == 56) {
        return squareLinedefs();
    }
    if (lump.name == "VERTEXES" && lump.size == 16) {
        return squareVertexes();
    }
    return Bytes(lump.size, 0);
}

void addMap(WadWriter& wad, const std::string& marker, const std::vector<NamedLump>& lumps,
            const std::string& without = "") {
    wad.lump(marker);
    for (const NamedLump& lump : lumps) {
        if (lump.name != without) {
            wad.lump(lump.name, lumpData(lump));
        }
    }
}

// The viewer's output after choosing E1M1 and typing one more byte: the drawing's key when
// there is a drawing, else the statistics' key.
struct Choice {
    std::string locator;
    std::string statistics;
    bool drawn = false;
};

Choice chooseE1M1(const Bytes& wad) {
    ViewerRun run;
    runViewer(run, wad, "1 1\nA0\n");
    EXPECT_EQ(run.result.status, 0);
    EXPECT_EQ(run.result.err, "");
    std::vector<std::string> passes = menuPasses(run.result.out);
    EXPECT_GE(passes.size(), 3u);
    // With a drawing 'A' is the statistics' key and 0 ends; without one 'A' reaches the menu.
    EXPECT_TRUE(passes.size() == 3 || passes.size() == 4) << run.result.out;
    return {locatorIn(passes.at(1)), statisticsIn(passes.at(1)), passes.size() == 3};
}

} // namespace

// The lines of the first seven finds in a map built from usualLumps, which every case shares.
const std::string firstSevenFinds = "Searching for LevelID: E1M1...Found!\n"
                                    "Found THINGS,\tStart 12,\tLength 20\n"
                                    "Found LINEDEFS,\tStart 32,\tLength 56\n"
                                    "Found SIDEDEFS,\tStart 88,\tLength 30\n"
                                    "Found VERTEXES,\tStart 118,\tLength 16\n"
                                    "Found SSECTORS,\tStart 146,\tLength 4\n"
                                    "Found NODES,\tStart 150,\tLength 28\n"
                                    "Found SECTORS,\tStart 178,\tLength 26\n";

TEST(LumpLocator, NineFindsEndTheSearchElseTheDirectoryDoes) {
    WadWriter usual;
    addMap(usual, "E1M1", usualLumps);
    usual.lump("THINGS", Bytes(10, 0)); // a tenth find would report this
    WadWriter noReject;
    addMap(noReject, "E1M1", usualLumps, "REJECT");
    addMap(noReject, "E1M2", usualLumps);
    WadWriter lastNoBlockmap;
    addMap(lastNoBlockmap, "E1M1", usualLumps, "BLOCKMAP");
    struct Case {
        const char* what;
        Bytes wad;
        std::string lastFinds;
    } cases[] = {
        {"usual order, stops at BLOCKMAP", usual.bytes(),
         "Found REJECT,\tStart 204,\tLength 1\n"
         "Found BLOCKMAP,\tStart 205,\tLength 8\n"},
        // The ninth find is the next map's THINGS.
        {"no REJECT, another map follows", noReject.bytes(),
         "Found BLOCKMAP,\tStart 204,\tLength 8\n"
         "Found THINGS,\tStart 212,\tLength 20\n"},
        {"last map, no BLOCKMAP", lastNoBlockmap.bytes(), "Found REJECT,\tStart 204,\tLength 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Choice choice = chooseE1M1(c.wad);
        EXPECT_EQ(choice.locator, firstSevenFinds + c.lastFinds);
        EXPECT_TRUE(choice.drawn);
    }
}

TEST(LumpLocator, SameMapTwiceIsLocatedFirstAndCountedLast) {
    WadWriter wad;
    addMap(wad, "E1M1", usualLumps);
    wad.lump("E1M1").lump("THINGS",
                          encodeThings({{0, 0, 0, 1, 1}, {0, 0, 0, 1, 1}, {0, 0, 0, 1, 1}}));
    Choice choice = chooseE1M1(wad.bytes());
    EXPECT_EQ(firstLines(choice.locator, 2), "Searching for LevelID: E1M1...Found!\n"
                                             "Found THINGS,\tStart 12,\tLength 20\n");
    EXPECT_EQ(firstLines(choice.statistics),
              "Stats for Episode: 1, Level: 1. Number of Things: 3\n");
}

TEST(LumpLocator, VertexesThatCannotBeLoadedSkipTheDrawingOnly) {
    struct Case {
        const char* what;
        int32_t size;
        bool message;
        bool drawn;
    } cases[] = {
        {"empty", 0, false, true},
        {"largest buffer", 65532, true, true}, // read short: the file holds 16 bytes there
        {"one byte too large", 65536, true, false},
        {"negative size", -4, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WadWriter wad;
        wad.lump("E1M1").lump("THINGS", lumpData(usualLumps[0])).lump("LINEDEFS", squareLinedefs());
        wad.lump("SIDEDEFS").entry("VERTEXES", 12 + 20 + 56, c.size).lump("PAD", squareVertexes());
        Choice choice = chooseE1M1(wad.bytes());
        std::string found = "Found VERTEXES,\tStart 88,\tLength " + std::to_string(c.size) + "\n";
        EXPECT_NE(choice.locator.find(found), std::string::npos) << choice.locator;
        bool reported = choice.locator.find("Can't read vertexes\n") != std::string::npos;
        EXPECT_EQ(reported, c.message);
        EXPECT_EQ(choice.drawn, c.drawn);
        EXPECT_EQ(firstLines(choice.statistics),
                  "Stats for Episode: 1, Level: 1. Number of Things: 2\n");
    }
}
