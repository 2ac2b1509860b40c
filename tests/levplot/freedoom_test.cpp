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

} // namespace

// The expected lines and counts were read from the file's bytes by a separate one-off script.
TEST(Freedoom, GridLumpsAndStatisticsOfThreeMaps) {
    if (!std::filesystem::exists(freedoom)) {
        GTEST_SKIP() << freedoom << " is not installed (package freedoom)";
    }
    TempDir dir;
    std::filesystem::copy_file(builtShareDir() + "/Modern.fon", dir.file("Modern.fon"));
    ProgramResult result = runProgram(builtProgram("levplot"), {freedoom},
                                      viewerOptions(dir.path(), "1 1\n\n2 4\n\n3 9\n\n0\n"));
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> passes = menuPasses(result.out);
    ASSERT_EQ(passes.size(), 5u);
    for (size_t i = 1; i < passes.size(); ++i) {
        EXPECT_EQ(passes[i].substr(0, expectedMenu(freedoom, allMaps()).size()),
                  expectedMenu(freedoom, allMaps()));
    }

    EXPECT_EQ(locatorIn(passes[1]), "Searching for LevelID: E1M1...Found!\n"
                                    "Found THINGS,\tStart 12,\tLength 2380\n"
                                    "Found LINEDEFS,\tStart 2392,\tLength 11368\n"
                                    "Found SIDEDEFS,\tStart 13760,\tLength 37620\n"
                                    "Found VERTEXES,\tStart 51380,\tLength 3276\n"
                                    "Found SSECTORS,\tStart 71360,\tLength 1948\n"
                                    "Found NODES,\tStart 73308,\tLength 13608\n"
                                    "Found SECTORS,\tStart 86916,\tLength 3458\n"
                                    "Found REJECT,\tStart 90376,\tLength 2212\n"
                                    "Found BLOCKMAP,\tStart 92588,\tLength 6090\n");
    EXPECT_EQ(statisticsIn(passes[1]), expectedStatistics(1, 1, 238,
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
                                                           {"Demon", {4, 5, 7}}}));

    EXPECT_EQ(locatorIn(passes[2]), "Searching for LevelID: E2M4...Found!\n"
                                    "Found THINGS,\tStart 3212420,\tLength 3970\n"
                                    "Found LINEDEFS,\tStart 3216392,\tLength 30478\n"
                                    "Found SIDEDEFS,\tStart 3246872,\tLength 94290\n"
                                    "Found VERTEXES,\tStart 3341164,\tLength 7984\n"
                                    "Found SSECTORS,\tStart 3390080,\tLength 3784\n"
                                    "Found NODES,\tStart 3393864,\tLength 26460\n"
                                    "Found SECTORS,\tStart 3420324,\tLength 10322\n"
                                    "Found REJECT,\tStart 3430648,\tLength 19702\n"
                                    "Found BLOCKMAP,\tStart 3450352,\tLength 10238\n");
    EXPECT_EQ(statisticsIn(passes[2]),
              expectedStatistics(2, 4, 397, {{"Player1", {1, 1, 1}},
                                             {"Player2", {1, 1, 1}},
                                             {"Player3", {1, 1, 1}},
                                             {"Player4", {1, 1, 1}},
                                             {"Deathmatch Start", {8, 8, 8}},
                                             {"Shotgun", {2, 2, 2}},
                                             {"Chaingun", {1, 1, 1}},
                                             {"Rocket Launcher", {1, 1, 1}},
                                             {"Plasma Gun", {1, 1, 1}},
                                             {"Chainsaw", {1, 1, 1}},
                                             {"Shells", {15, 15, 15}},
                                             {"Ammo clip", {18, 18, 20}},
                                             {"Rocket", {8, 8, 8}},
                                             {"Energy cell", {5, 5, 5}},
                                             {"Box of shells", {4, 4, 4}},
                                             {"Box of Ammo", {7, 7, 7}},
                                             {"Box of rockets", {2, 2, 3}},
                                             {"Energy pack", {2, 2, 2}},
                                             {"Backpack", {1, 1, 1}},
                                             {"Trooper", {8, 10, 12}},
                                             {"Sargent", {20, 25, 30}},
                                             {"Imp", {39, 52, 68}},
                                             {"Spector", {4, 6, 9}},
                                             {"Demon", {7, 10, 12}},
                                             {"Lost Soul", {5, 10, 13}},
                                             {"Cacodemon", {7, 7, 8}},
                                             {"Baron", {4, 4, 5}}}));

    EXPECT_EQ(locatorIn(passes[3]), "Searching for LevelID: E3M9...Found!\n"
                                    "Found THINGS,\tStart 6466544,\tLength 5850\n"
                                    "Found LINEDEFS,\tStart 6472396,\tLength 63840\n"
                                    "Found SIDEDEFS,\tStart 6536236,\tLength 208110\n"
                                    "Found VERTEXES,\tStart 6744348,\tLength 19180\n"
                                    "Found SSECTORS,\tStart 6857272,\tLength 10472\n"
                                    "Found NODES,\tStart 6867744,\tLength 73276\n"
                                    "Found SECTORS,\tStart 6941020,\tLength 18824\n"
                                    "Found REJECT,\tStart 6959844,\tLength 65522\n"
                                    "Found BLOCKMAP,\tStart 7025368,\tLength 23286\n");
    EXPECT_EQ(statisticsIn(passes[3]), expectedStatistics(3, 9, 585,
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
                                                           {"Baron", {2, 4, 6}}}));
    EXPECT_EQ(afterMenu(passes[4]), "");
}
