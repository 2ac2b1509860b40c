#include "levplot_runner.h"
#include "viewer_fixtures.h"

#include <gtest/gtest.h>

namespace {

const std::string episodeRange = "Valid range for Episode is 1,2 or 3!\n";
const std::string levelRange = "Valid range for Level is 1, 2, 3 ... to 9!\n";

} // namespace

TEST(MapMenu, GridOnStandardOutputByteForByte) {
    ViewerRun run;
    runViewer(run, squareMaps({"E1M1", "E2M2", "E3M9", "E1M1"}), "0\n");
    EXPECT_EQ(run.result.out, "Maps in this file (t.wad)\n"
                              "Mission\t\tEpisode 1\tEpisode 2\tEpisode 3\n"
                              "   1\t\t   X\t\t   -\t\t   -\t\t\n"
                              "   2\t\t   -\t\t   X\t\t   -\t\t\n"
                              "   3\t\t   -\t\t   -\t\t   -\t\t\n"
                              "   4\t\t   -\t\t   -\t\t   -\t\t\n"
                              "   5\t\t   -\t\t   -\t\t   -\t\t\n"
                              "   6\t\t   -\t\t   -\t\t   -\t\t\n"
                              "   7\t\t   -\t\t   -\t\t   -\t\t\n"
                              "   8\t\t   -\t\t   -\t\t   -\t\t\n"
                              "   9\t\t   -\t\t   -\t\t   X\t\t\n"
                              "\n"
                              "Select Episode and Mission to draw map on: (or 0 to Quit) ");
    EXPECT_EQ(run.result.err, "");
    EXPECT_EQ(run.result.status, 0);
}

TEST(MapMenu, MarkersOutsideTheGridAreCountedButNotShown) {
    WadWriter wad;
    for (char mission = '1'; mission <= '9'; ++mission) {
        wad.map(std::string("E4M") + mission, onePlayer(), squareLinedefs(), squareVertexes());
    }
    wad.map("E0M1", {}, {}, {}).map("E1M0", {}, {}, {}).map("EXMY", {}, {}, {});
    ViewerRun run;
    runViewer(run, wad.bytes(), "1 1\n0\n");
    EXPECT_EQ(run.result.out, expectedMenu("t.wad", {}) + expectedMenu("t.wad", {}));
    EXPECT_EQ(run.result.status, 0);
}

TEST(MapMenu, EntryAfterAMarkerIsItsThingsEvenWhenItIsAMarker) {
    // E1M2 right after E1M1 is E1M1's THINGS; E3M9 as the last entry is a map with no THINGS.
    Bytes wad = WadWriter()
                    .lump("E1M1")
                    .lump("E1M2", encodeThings({{1, 1, 0, 3004, 7}}))
                    .lump("LINEDEFS", squareLinedefs())
                    .lump("VERTEXES", squareVertexes())
                    .lump("E3M9")
                    .bytes();
    ViewerRun run;
    runViewer(run, wad, "1 2\n1 1\n\n\n3 9\n\n\n0\n");
    EXPECT_EQ(menuPasses(run.result.out)[1], expectedMenu("t.wad", {"E1M1", "E3M9"}));
    std::vector<std::string> passes = menuPasses(run.result.out);
    ASSERT_EQ(passes.size(), 5u);
    EXPECT_EQ(afterMenu(passes[1]), "");
    EXPECT_EQ(firstLines(statisticsIn(passes[2])),
              "Stats for Episode: 1, Level: 1. Number of Things: 1\n");
    EXPECT_EQ(locatorIn(passes[3]), "Searching for LevelID: E3M9...Found!\n");
    EXPECT_EQ(firstLines(statisticsIn(passes[3])),
              "Stats for Episode: 3, Level: 9. Number of Things: 0\n");
    EXPECT_EQ(run.result.status, 0);
}

TEST(MapMenu, ChoicesAndTheirOutcomes) {
    struct Case {
        std::string input;
        std::vector<std::string> outcomes;
    } cases[] = {
        {"0\n", {""}},
        {"", {""}},
        {"0 1\n", {""}},
        {"1", {""}},
        {"1 0\n", {levelRange, ""}},
        {"1 1\n\n0\n", {"view E1M1", ""}},
        {"1\n1\n\n0\n", {"view E1M1", ""}},
        {"\n  \t\n1\n\n\n 1\n\n0", {"view E1M1", ""}},
        {"+2 +2\n\n0\n", {"view E2M2", ""}},
        // Each key is one byte of the same input: the two blanks are the keys of E1M1.
        {"1 1  2 2\n\n", {"view E1M1", "view E2M2", ""}},
        // A key wait consumes its byte even when it is a digit.
        {"1 1\n20\n", {"view E1M1", ""}},
        {"1 1", {"view E1M1", ""}},
        {"4 1\n0\n", {episodeRange, ""}},
        {"-1 1\n0\n", {episodeRange, ""}},
        {"65537 1\n0\n", {episodeRange, ""}},
        {"99999999999999999999999 1\n0\n", {episodeRange, ""}},
        {"-99999999999999999999999 1\n0\n", {episodeRange, ""}},
        {"2 10\n0\n", {levelRange, ""}},
        {"2 65537\n0\n", {levelRange, ""}},
        {"4 x\n0\n", {"", ""}},
        {"1 3\n0\n", {"", ""}},
        {"x\n0\n", {"", ""}},
        {"abc def 1 1\n0\n", {"", ""}},
        {"1 y 1 1\n0\n", {"", ""}},
        {"- 1\n0\n", {"", ""}},
        {"x", {"", ""}},
    };
    for (const Case& c : cases) {
        ViewerRun run;
        runViewer(run, squareMaps({"E1M1", "E2M2"}), c.input);
        SCOPED_TRACE("input \"" + c.input + "\"");
        EXPECT_EQ(passOutcomes(run.result.out), c.outcomes);
        EXPECT_EQ(menuPasses(run.result.out)[0], "");
        EXPECT_EQ(run.result.err, "");
        EXPECT_EQ(run.result.status, 0);
        EXPECT_FALSE(run.result.timedOut);
    }
}
