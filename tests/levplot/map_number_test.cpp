#include "doom2_map.h"
#include "levplot_runner.h"
#include "viewer_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::string freedoom2 = "/usr/share/games/doom/freedoom2.wad";
const std::string mapRange = "Valid range for Map is 1 to 99!\n";

// MAP01 and MAP33 the square; MAP07 Doom II's things, with a GL node builder's lumps after it.
Bytes doom2Wad() {
    return WadWriter()
        .map("MAP01", onePlayer(), squareLinedefs(), squareVertexes())
        .map("MAP07", doom2Things(), squareLinedefs(), squareVertexes())
        .lump("GL_MAP07")
        .lump("GL_VERT", Bytes(8))
        .map("MAP33", onePlayer(), squareLinedefs(), squareVertexes())
        .bytes();
}

} // namespace

TEST(MapNumberMenu, GridBlocksAndChoices) {
    const std::string menu = expectedMapNumberMenu("t.wad", {1, 7, 33});
    struct Case {
        std::string input;
        std::vector<std::string> outcomes;
    } cases[] = {
        {"0\n", {""}},
        {"", {""}},
        {"7\n\n\n0\n", {"view MAP07", ""}},
        {"33\n\n\n0\n", {"view MAP33", ""}},
        {"007\n\n\n", {"view MAP07", ""}},
        // Numbers on one line are taken in turn; each key is one byte of the same input.
        {"1  7\n\n", {"view MAP01", "view MAP07", ""}},
        {"100\n0\n", {mapRange, ""}},
        {"-1\n0\n", {mapRange, ""}},
        {"99999999999999999999999\n0\n", {mapRange, ""}},
        {"2\n0\n", {"", ""}},
        {"99\n0\n", {"", ""}},
        {"x\n0\n", {"", ""}},
        {"x 7\n0\n", {"", ""}},
    };
    for (const Case& c : cases) {
        ViewerRun run;
        runViewer(run, doom2Wad(), c.input);
        SCOPED_TRACE("input \"" + c.input + "\"");
        EXPECT_EQ(passOutcomes(run.result.out), c.outcomes);
        std::vector<std::string> passes = menuPasses(run.result.out);
        EXPECT_EQ(passes[0], "");
        for (size_t i = 1; i < passes.size(); ++i) {
            EXPECT_EQ(passes[i].substr(0, menu.size()), menu) << "menu " << i;
        }
        EXPECT_EQ(run.result.err, "");
        EXPECT_EQ(run.result.status, 0);
        EXPECT_FALSE(run.result.timedOut);
    }
}

TEST(MapNumberMenu, GridOfTheSecondBlockByteForByte) {
    ViewerRun run;
    runViewer(run, doom2Wad(), "0\n");
    std::string expected = "Maps in this file (t.wad)\n"
                           "   01 X\t\t   09 -\t\t   17 -\t\t   25 -\t\t\n"
                           "   02 -\t\t   10 -\t\t   18 -\t\t   26 -\t\t\n"
                           "   03 -\t\t   11 -\t\t   19 -\t\t   27 -\t\t\n"
                           "   04 -\t\t   12 -\t\t   20 -\t\t   28 -\t\t\n"
                           "   05 -\t\t   13 -\t\t   21 -\t\t   29 -\t\t\n"
                           "   06 -\t\t   14 -\t\t   22 -\t\t   30 -\t\t\n"
                           "   07 X\t\t   15 -\t\t   23 -\t\t   31 -\t\t\n"
                           "   08 -\t\t   16 -\t\t   24 -\t\t   32 -\t\t\n"
                           "\n"
                           "   33 X\t\t   41 -\t\t   49 -\t\t   57 -\t\t\n"
                           "   34 -\t\t   42 -\t\t   50 -\t\t   58 -\t\t\n"
                           "   35 -\t\t   43 -\t\t   51 -\t\t   59 -\t\t\n"
                           "   36 -\t\t   44 -\t\t   52 -\t\t   60 -\t\t\n"
                           "   37 -\t\t   45 -\t\t   53 -\t\t   61 -\t\t\n"
                           "   38 -\t\t   46 -\t\t   54 -\t\t   62 -\t\t\n"
                           "   39 -\t\t   47 -\t\t   55 -\t\t   63 -\t\t\n"
                           "   40 -\t\t   48 -\t\t   56 -\t\t   64 -\t\t\n"
                           "\n"
                           "Select Map to draw: (or 0 to Quit) ";
    EXPECT_EQ(run.result.out, expected);
    EXPECT_EQ(expectedMapNumberMenu("t.wad", {1, 7, 33}), expected);
    EXPECT_EQ(run.result.status, 0);
}

TEST(MapNumberMenu, LastBlockHoldsMap97To99Only) {
    ViewerRun run;
    runViewer(run, squareMaps({"MAP99", "MAP98"}), "0\n");
    std::string out = run.result.out;
    std::string tail =
        "\n   97 -\t\t\n   98 X\t\t\n   99 X\t\t\n\nSelect Map to draw: (or 0 to Quit) ";
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
    EXPECT_EQ(out, expectedMapNumberMenu("t.wad", {98, 99}));
}

TEST(MapNumberMenu, LumpsOfTheMapsOwnAndDoom2Statistics) {
    ViewerRun run;
    runViewer(run, doom2Wad(), "7\n\n\n0\n");
    std::vector<std::string> passes = menuPasses(run.result.out);
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_EQ(afterMenu(passes[1]), map07Locator + expectedMapNumberStatistics(7, 15, doom2Counts));
    EXPECT_EQ(run.result.status, 0);
}

TEST(MapNumberMenu, ExMyMarkersWin) {
    // Part of a file's maps under ExMy names: the episode menu, as for any such file.
    Bytes both = squareMaps({"MAP01", "E1M1", "MAP02"});
    ViewerRun run;
    runViewer(run, both, "1 1\n\n\n0\n");
    std::vector<std::string> passes = menuPasses(run.result.out);
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_EQ(passes[1].substr(0, expectedMenu("t.wad", {"E1M1"}).size()),
              expectedMenu("t.wad", {"E1M1"}));
    EXPECT_EQ(firstLines(statisticsIn(passes[1])),
              "Stats for Episode: 1, Level: 1. Number of Things: 1\n");
    // A marker of the loose ExMy test that names no map of the grid wins too.
    ViewerRun loose;
    runViewer(loose, squareMaps({"MAP01", "EXMY"}), "0\n");
    EXPECT_EQ(loose.result.out, expectedMenu("t.wad", {}));
}

TEST(MapNumberMenu, Freedoom2) {
    std::string why;
    if (!isRelease(freedoom2, freedoom2Sha256, why)) {
        GTEST_SKIP() << why;
    }
    TempDir dir;
    copyLabelFont(dir.path());
    ProgramResult result =
        runViewerIn(dir.path(), {freedoom2}, "7\n\n\n0\n");
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<int> all;
    for (int n = 1; n <= 32; ++n) {
        all.push_back(n);
    }
    std::vector<std::string> passes = menuPasses(result.out);
    ASSERT_EQ(passes.size(), 3u);
    const std::string menu = expectedMapNumberMenu(freedoom2, all);
    EXPECT_EQ(passes[1].substr(0, menu.size()), menu);
    EXPECT_EQ(passes[2], menu);
    // Read from the file's bytes by a separate one-off script.
    EXPECT_EQ(locatorIn(passes[1]), "Searching for LevelID: MAP07...Found!\n"
                                    "Found THINGS,\tStart 1003224,\tLength 750\n"
                                    "Found LINEDEFS,\tStart 1003976,\tLength 6902\n"
                                    "Found SIDEDEFS,\tStart 1010880,\tLength 24420\n"
                                    "Found VERTEXES,\tStart 1035300,\tLength 2088\n"
                                    "Found SSECTORS,\tStart 1048356,\tLength 1168\n"
                                    "Found NODES,\tStart 1049524,\tLength 8148\n"
                                    "Found SECTORS,\tStart 1057672,\tLength 1742\n"
                                    "Found REJECT,\tStart 1059416,\tLength 562\n"
                                    "Found BLOCKMAP,\tStart 1059980,\tLength 3136\n");
    EXPECT_EQ(statisticsIn(passes[1]), expectedMapNumberStatistics(7, 75,
                                                                   {{"Player1", {1, 1, 1}},
                                                                    {"Player2", {1, 1, 1}},
                                                                    {"Player3", {1, 1, 1}},
                                                                    {"Player4", {1, 1, 1}},
                                                                    {"Deathmatch Start", {8, 8, 8}},
                                                                    {"Chaingun", {2, 2, 2}},
                                                                    {"Rocket Launcher", {2, 2, 2}},
                                                                    {"Plasma Gun", {2, 2, 2}},
                                                                    {"Shells", {2, 2, 2}},
                                                                    {"Ammo clip", {2, 2, 2}},
                                                                    {"Energy cell", {2, 2, 2}},
                                                                    {"Box of shells", {3, 3, 3}},
                                                                    {"Box of Ammo", {3, 3, 3}},
                                                                    {"Box of rockets", {8, 8, 8}},
                                                                    {"Energy pack", {3, 3, 3}},
                                                                    {"Super Shotgun", {2, 2, 2}},
                                                                    {"Megasphere", {1, 1, 1}},
                                                                    {"Mancubus", {5, 11, 16}},
                                                                    {"Arachnotron", {4, 8, 11}}}));
}

TEST(MapNumberMenu, HexenAndTextMapsCountTheirOwnThings) {
    const std::string textmap =
        "namespace = \"doom\";\n"
        "vertex { x = 0.0; y = 0.0; }\n"
        "vertex { x = 64.5; y = 0.0; }\n"
        "linedef { v1 = 0; v2 = 1; blocking = true; }\n"
        "thing { x = 8; y = 8; type = 66; skill1 = true; skill5 = true; }\n"
        "thing { x = 9; y = 9; type = 65; skill3 = true; single = true; }\n";
    // Two Arch-Viles in single play: one at every skill, one at the middle skill only.
    const uint16_t everySkill = thingOnSkills1And2 | thingOnSkill3 | thingOnSkill4;
    Bytes hexenThings =
        encodeHexenThings({{0, 8, 8, 0, 0, 64, everySkill | hexenThingInSinglePlayer, 0},
                           {0, 8, 8, 0, 0, 64, thingOnSkill3 | hexenThingInSinglePlayer, 0}});
    Bytes wad = WadWriter()
                    .lump("MAP02")
                    .lump("TEXTMAP", Bytes(textmap.begin(), textmap.end()))
                    .lump("ZNODES")
                    .lump("ENDMAP")
                    .lump("MAP03")
                    .lump("THINGS", hexenThings)
                    .lump("LINEDEFS")
                    .lump("VERTEXES")
                    .lump("BEHAVIOR", Bytes(4))
                    .bytes();
    ViewerRun run;
    runViewer(run, wad, "2\n\n\n3\n\n\n0\n");
    std::vector<std::string> passes = menuPasses(run.result.out);
    ASSERT_EQ(passes.size(), 4u);
    const std::string end = std::to_string(12 + textmap.size());
    EXPECT_EQ(afterMenu(passes[1]),
              "Searching for LevelID: MAP02...Found!\n"
              "Found TEXTMAP,\tStart 12,\tLength " +
                  std::to_string(textmap.size()) +
                  "\n"
                  "Found ZNODES,\tStart " +
                  end +
                  ",\tLength 0\n"
                  "Found ENDMAP,\tStart " +
                  end + ",\tLength 0\n" +
                  expectedMapNumberStatistics(
                      2, 2, {{"Revenant", {1, 0, 1}}, {"Chaingunner", {0, 1, 0}}}));
    const std::string behavior = std::to_string(12 + textmap.size() + 40);
    EXPECT_EQ(afterMenu(passes[2]),
              "Searching for LevelID: MAP03...Found!\n"
              "Found THINGS,\tStart " +
                  end +
                  ",\tLength 40\n"
                  "Found LINEDEFS,\tStart " +
                  behavior +
                  ",\tLength 0\n"
                  "Found VERTEXES,\tStart " +
                  behavior +
                  ",\tLength 0\n"
                  "Found BEHAVIOR,\tStart " +
                  behavior + ",\tLength 4\n" +
                  expectedMapNumberStatistics(3, 2, {{"Arch-Vile", {1, 2, 1}}}));
    EXPECT_EQ(run.result.err, "");
    EXPECT_EQ(run.result.status, 0);
}
