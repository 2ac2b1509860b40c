#include "levplot_runner.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::string freedoom = "/usr/share/games/doom/freedoom1.wad";

// E1M1 to E3M9 in order, all of which freedoom1.wad holds.
std::vector<std::string> allMaps() {
    std::vector<std::string> maps;
    for (char e = '1'; e <= '3'; ++e) {
        for (char m = '1'; m <= '9'; ++m) {
            maps.push_back(std::string("E") + e + "M" + m);
        }
    }
    return maps;
}

struct MapFigures {
    int episode;
    int mission;
    const char* locator;
    long things;
    ThingCounts counts;
};

// Read from the file's bytes by a separate one-off script.
const MapFigures freedoomMaps[] = {
    {1,
     1,
     "Searching for LevelID: E1M1...Found!\n"
     "Found THINGS,\tStart 12,\tLength 2380\n"
     "Found LINEDEFS,\tStart 2392,\tLength 11368\n"
     "Found SIDEDEFS,\tStart 13760,\tLength 37620\n"
     "Found VERTEXES,\tStart 51380,\tLength 3276\n"
     "Found SSECTORS,\tStart 71360,\tLength 1948\n"
     "Found NODES,\tStart 73308,\tLength 13608\n"
     "Found SECTORS,\tStart 86916,\tLength 3458\n"
     "Found REJECT,\tStart 90376,\tLength 2212\n"
     "Found BLOCKMAP,\tStart 92588,\tLength 6090\n",
     238,
     {{"Player1", {1, 1, 1}},
      {"Player2", {1, 1, 1}},
      {"Player3", {1, 1, 1}},
      {"Player4", {1, 1, 1}},
      {"Deathmatch Start", {8, 8, 8}},
      {"Shotgun", {3, 2, 2}},
      {"Chaingun", {2, 2, 2}},
      {"Rocket Launcher", {2, 2, 2}},
      {"Plasma Gun", {1, 1, 1}},
      {"Chainsaw", {1, 1, 1}},
      {"Shells", {16, 16, 16}},
      {"Ammo clip", {1, 0, 0}},
      {"Rocket", {7, 7, 7}},
      {"Box of shells", {4, 3, 4}},
      {"Box of Ammo", {4, 4, 4}},
      {"Box of rockets", {2, 2, 2}},
      {"Energy pack", {2, 2, 2}},
      {"Trooper", {6, 4, 4}},
      {"Sargent", {4, 9, 11}},
      {"Imp", {3, 7, 14}},
      {"Demon", {4, 5, 7}}}},
    {2,
     4,
     "Searching for LevelID: E2M4...Found!\n"
     "Found THINGS,\tStart 3212420,\tLength 3970\n"
     "Found LINEDEFS,\tStart 3216392,\tLength 30478\n"
     "Found SIDEDEFS,\tStart 3246872,\tLength 94290\n"
     "Found VERTEXES,\tStart 3341164,\tLength 7984\n"
     "Found SSECTORS,\tStart 3390080,\tLength 3784\n"
     "Found NODES,\tStart 3393864,\tLength 26460\n"
     "Found SECTORS,\tStart 3420324,\tLength 10322\n"
     "Found REJECT,\tStart 3430648,\tLength 19702\n"
     "Found BLOCKMAP,\tStart 3450352,\tLength 10238\n",
     397,
     {{"Player1", {1, 1, 1}},     {"Player2", {1, 1, 1}},          {"Player3", {1, 1, 1}},
      {"Player4", {1, 1, 1}},     {"Deathmatch Start", {8, 8, 8}}, {"Shotgun", {2, 2, 2}},
      {"Chaingun", {1, 1, 1}},    {"Rocket Launcher", {1, 1, 1}},  {"Plasma Gun", {1, 1, 1}},
      {"Chainsaw", {1, 1, 1}},    {"Shells", {15, 15, 15}},        {"Ammo clip", {18, 18, 20}},
      {"Rocket", {8, 8, 8}},      {"Energy cell", {5, 5, 5}},      {"Box of shells", {4, 4, 4}},
      {"Box of Ammo", {7, 7, 7}}, {"Box of rockets", {2, 2, 3}},   {"Energy pack", {2, 2, 2}},
      {"Backpack", {1, 1, 1}},    {"Trooper", {8, 10, 12}},        {"Sargent", {20, 25, 30}},
      {"Imp", {39, 52, 68}},      {"Spector", {4, 6, 9}},          {"Demon", {7, 10, 12}},
      {"Lost Soul", {5, 10, 13}}, {"Cacodemon", {7, 7, 8}},        {"Baron", {4, 4, 5}}}},
    {3,
     9,
     "Searching for LevelID: E3M9...Found!\n"
     "Found THINGS,\tStart 6466544,\tLength 5850\n"
     "Found LINEDEFS,\tStart 6472396,\tLength 63840\n"
     "Found SIDEDEFS,\tStart 6536236,\tLength 208110\n"
     "Found VERTEXES,\tStart 6744348,\tLength 19180\n"
     "Found SSECTORS,\tStart 6857272,\tLength 10472\n"
     "Found NODES,\tStart 6867744,\tLength 73276\n"
     "Found SECTORS,\tStart 6941020,\tLength 18824\n"
     "Found REJECT,\tStart 6959844,\tLength 65522\n"
     "Found BLOCKMAP,\tStart 7025368,\tLength 23286\n",
     585,
     {{"Player1", {1, 1, 1}},
      {"Player2", {1, 1, 1}},
      {"Player3", {1, 1, 1}},
      {"Player4", {1, 1, 1}},
      {"Deathmatch Start", {10, 10, 10}},
      {"Shotgun", {8, 8, 8}},
      {"Chaingun", {4, 4, 4}},
      {"Rocket Launcher", {5, 5, 5}},
      {"Shells", {37, 37, 37}},
      {"Ammo clip", {12, 12, 12}},
      {"Rocket", {4, 7, 4}},
      {"Box of shells", {12, 11, 11}},
      {"Box of Ammo", {9, 9, 9}},
      {"Box of rockets", {3, 2, 2}},
      {"Backpack", {2, 2, 2}},
      {"Trooper", {5, 7, 8}},
      {"Sargent", {18, 25, 28}},
      {"Imp", {52, 80, 87}},
      {"Spector", {2, 5, 6}},
      {"Demon", {6, 8, 9}},
      {"Lost Soul", {4, 8, 10}},
      {"Cacodemon", {13, 17, 16}},
      {"Baron", {2, 4, 6}}}},
};

} // namespace

TEST(Freedoom, GridLumpsAndStatisticsOfThreeMaps) {
    std::string why;
    if (!isRelease(freedoom, freedoom1Sha256, why)) {
        GTEST_SKIP() << why;
    }
    std::string input;
    for (const MapFigures& map : freedoomMaps) {
        input += std::to_string(map.episode) + " " + std::to_string(map.mission) + "\n\n";
    }
    TempDir dir;
    copyLabelFont(dir.path());
    ProgramResult result =
        runViewerIn(dir.path(), {freedoom}, input + "0\n");
    ASSERT_EQ(result.status, 0) << result.err;

    std::vector<std::string> passes = menuPasses(result.out);
    const size_t mapCount = std::size(freedoomMaps);
    ASSERT_EQ(passes.size(), mapCount + 2) << "what came before the first menu, one menu per map, the last menu";
    const std::string menu = expectedMenu(freedoom, allMaps());
    for (size_t i = 0; i < mapCount; ++i) {
        const MapFigures& map = freedoomMaps[i];
        const std::string& pass = passes[i + 1];
        EXPECT_EQ(pass.substr(0, menu.size()), menu)
            << "before E" << map.episode << "M" << map.mission;
        EXPECT_EQ(locatorIn(pass), map.locator);
        EXPECT_EQ(statisticsIn(pass),
                  expectedStatistics(map.episode, map.mission, map.things, map.counts));
    }
    EXPECT_EQ(passes.back().substr(0, menu.size()), menu);
    EXPECT_EQ(afterMenu(passes.back()), "");
}
