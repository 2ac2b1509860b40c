// levplot --map NAME file.wad: one map by its marker's name, shown and counted as the menus
// show it, and every way the command line or the name can be wrong.
#include "doom2_map.h"
#include "levplot_runner.h"
#include "viewer_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::string freedoom1 = "/usr/share/games/doom/freedoom1.wad";

} // namespace

TEST(MapOption, OneMapByItsName) {
    const std::string startText = "thing { x = 1; y = 1; type = 3004; skill2 = true; }\n";
    // A lump named THINGS that follows no marker; its data take no room.
    Bytes wad = WadWriter()
                    .lump("THINGS")
                    .map("MAP01", onePlayer(), squareLinedefs(), squareVertexes())
                    .map("MAP07", doom2Things(), squareLinedefs(), squareVertexes())
                    .lump("GL_MAP07")
                    .lump("GL_VERT", Bytes(8))
                    .map("MAP33", onePlayer(), squareLinedefs(), squareVertexes())
                    .map("E12M3", doom2Things(), squareLinedefs(), squareVertexes())
                    .lump("START")
                    .lump("TEXTMAP", Bytes(startText.begin(), startText.end()))
                    .lump("ENDMAP")
                    .bytes();
    const std::string startEnd = std::to_string(628 + startText.size());
    const std::string map07 = map07Locator + expectedMapNumberStatistics(7, 15, doom2Counts);
    const std::string usage = "usage: LEVPLOT --map <name> <file.wad>\n";
    struct Case {
        std::vector<std::string> args;
        std::string out;
        std::string err;
        int status;
    } cases[] = {
        {{"--map", "MAP07", "t.wad"}, map07, "", 0},
        {{"--map", "map07", "t.wad"}, map07, "", 0},
        {{"--map", "Map07", "./t.wad"}, map07, "", 0},
        // Any ExMy name but one of a digit each has the name in its head and the 30 rows.
        {{"--map", "e12m3", "t.wad"},
         "Searching for LevelID: E12M3...Found!\n"
         "Found THINGS,\tStart 406,\tLength 150\n"
         "Found LINEDEFS,\tStart 556,\tLength 56\n"
         "Found SIDEDEFS,\tStart 612,\tLength 0\n"
         "Found VERTEXES,\tStart 612,\tLength 16\n"
         "Found SSECTORS,\tStart 628,\tLength 0\n"
         "Found NODES,\tStart 628,\tLength 0\n"
         "Found SECTORS,\tStart 628,\tLength 0\n"
         "Found REJECT,\tStart 628,\tLength 0\n"
         "Found BLOCKMAP,\tStart 628,\tLength 0\n" +
             expectedNamedStatistics("E12M3", 15, doom2Counts),
         "",
         0},
        // Any name followed by TEXTMAP.
        {{"--map", "start", "t.wad"},
         "Searching for LevelID: START...Found!\n"
         "Found TEXTMAP,\tStart 628,\tLength " +
             std::to_string(startText.size()) +
             "\n"
             "Found ENDMAP,\tStart " +
             startEnd + ",\tLength 0\n" +
             expectedNamedStatistics("START", 1, {{"Trooper", {1, 0, 0}}}),
         "",
         0},
        {{"--map", "MAP02", "t.wad"}, "", "No map MAP02 in t.wad\n", 1},
        {{"--map", "e1m1", "t.wad"}, "", "No map E1M1 in t.wad\n", 1},
        {{"--map", "THINGS", "t.wad"}, "", "No map THINGS in t.wad\n", 1},
        {{"--map", "MAP07XYZW", "t.wad"}, "", "No map MAP07XYZW in t.wad\n", 1},
        {{"--map", "", "t.wad"}, "", "No map  in t.wad\n", 1},
        {{"--map", "MAP07", "missing.wad"}, "", "Can't open missing.wad, exiting\n", 1},
        {{"--map", "MAP07", "Modern.fon"}, "", "No map MAP07 in Modern.fon\n", 1},
        {{"--map", "t.wad"}, "", usage, 1},
        {{"--map", "MAP07", "--png", "out", "t.wad"}, "", usage, 1},
        {{"--map", "MAP07", "t.wad", "t.wad"}, "", usage, 1},
        {{"--png", "out", "--map", "MAP07", "t.wad"},
         "",
         "usage: LEVPLOT --png <folder> [--svg <folder>] [--size WxH] <file.wad>\n",
         1},
    };
    for (const Case& c : cases) {
        ViewerRun run;
        runViewer(run, wad, "\n\n", c.args);
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        EXPECT_EQ(run.result.out, c.out);
        EXPECT_EQ(run.result.err, c.err);
        EXPECT_EQ(run.result.status, c.status);
        EXPECT_FALSE(std::filesystem::exists(run.dir.file("out")));
    }
}

TEST(MapOption, ExMyMapsOfFreedoom1) {
    std::string why;
    if (!isRelease(freedoom1, freedoom1Sha256, why)) {
        GTEST_SKIP() << why;
    }
    TempDir dir;
    copyLabelFont(dir.path());
    // E1M4 prints what the menu prints for it.
    ProgramResult menu = runViewerIn(dir.path(), {freedoom1}, "1 4\n\n\n0\n");
    std::vector<std::string> passes = menuPasses(menu.out);
    ASSERT_EQ(passes.size(), 3u);
    ProgramResult e1m4 = runViewerIn(dir.path(), {"--map", "e1m4", freedoom1}, "\n\n");
    EXPECT_EQ(e1m4.out, afterMenu(passes[1]));
    EXPECT_EQ(e1m4.status, 0);

    ProgramResult e4m1 = runViewerIn(dir.path(), {"--map", "E4M1", freedoom1}, "");
    EXPECT_EQ(e4m1.status, 0);
    // Read from the file's bytes by a separate one-off script.
    EXPECT_EQ(e4m1.out, "Searching for LevelID: E4M1...Found!\n"
                        "Found THINGS,\tStart 7048656,\tLength 3310\n"
                        "Found LINEDEFS,\tStart 7051968,\tLength 27048\n"
                        "Found SIDEDEFS,\tStart 7079016,\tLength 86910\n"
                        "Found VERTEXES,\tStart 7165928,\tLength 7304\n"
                        "Found SSECTORS,\tStart 7211440,\tLength 4136\n"
                        "Found NODES,\tStart 7215576,\tLength 28924\n"
                        "Found SECTORS,\tStart 7244500,\tLength 9048\n"
                        "Found REJECT,\tStart 7253548,\tLength 15138\n"
                        "Found BLOCKMAP,\tStart 7268688,\tLength 13398\n" +
                            expectedStatistics(4, 1, 331,
                                               {{"Player1", {1, 1, 1}},
                                                {"Player2", {1, 1, 1}},
                                                {"Player3", {1, 1, 1}},
                                                {"Player4", {1, 1, 1}},
                                                {"Deathmatch Start", {11, 11, 11}},
                                                {"Shotgun", {4, 4, 4}},
                                                {"Chaingun", {1, 1, 1}},
                                                {"Chainsaw", {1, 1, 1}},
                                                {"Shells", {29, 25, 20}},
                                                {"Box of shells", {0, 1, 1}},
                                                {"Backpack", {1, 1, 1}},
                                                {"Trooper", {32, 57, 68}},
                                                {"Sargent", {9, 17, 27}},
                                                {"Imp", {20, 32, 37}},
                                                {"Spector", {1, 1, 3}},
                                                {"Demon", {2, 5, 9}}}));
}

// A map whose records cannot be read prints why, its statistics still follow, and the run says
// it failed.
TEST(MapOption, AMapThatCannotBeDrawnEndsWithStatusOne) {
    const std::string openBlock = "namespace = \"doom\";\nvertex { x = 1;\n";
    // One byte past the most a VERTEXES lump may hold.
    constexpr size_t tooManyVertexBytes = 65536;
    Bytes wad = WadWriter()
                    .textMap("BROKEN", openBlock)
                    .map("MAP09", onePlayer(), squareLinedefs(), Bytes(tooManyVertexBytes))
                    .bytes();
    struct Case {
        const char* name;
        const char* out; // what the output holds
        const char* err;
    } cases[] = {
        {"BROKEN", "Stats for Map: BROKEN.", "Can't read BROKEN: TEXTMAP line 2:"},
        {"MAP09", "Can't read vertexes\nStats for Map: 9.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerRun run;
        runViewer(run, wad, "\n\n", {"--map", c.name, "t.wad"});
        EXPECT_NE(run.result.out.find(c.out), std::string::npos) << run.result.out;
        EXPECT_EQ(run.result.err.rfind(c.err, 0), 0u) << run.result.err;
        EXPECT_EQ(run.result.status, 1);
    }
}
