#include "levplot_runner.h"
#include "viewer_fixtures.h"

#include <gtest/gtest.h>

namespace {

// The statistics of E1M1 in a WAD whose E1M1 has the THINGS entry given.
std::string statisticsOf(const Bytes& wad) {
    ViewerRun run;
    runViewer(run, wad, "1 1\n\n0\n");
    EXPECT_EQ(run.result.status, 0);
    std::vector<std::string> passes = menuPasses(run.result.out);
    EXPECT_EQ(passes.size(), 3u) << run.result.out;
    return passes.size() < 2 ? "" : statisticsIn(passes[1]);
}

Bytes withThings(const Bytes& things) {
    return WadWriter().map("E1M1", things, squareLinedefs(), squareVertexes()).bytes();
}

} // namespace

TEST(ThingStatistics, TableLayoutByteForByte) {
    Bytes things = encodeThings({{0, 0, 0, 1, 0x01}, {0, 0, 0, 3001, 0x06}});
    std::string expected = "Stats for Episode: 1, Level: 1. Number of Things: 2\n"
                           "                    \t1,2\t3\t4\n"
                           "Player1             \t1\t0\t0\n"
                           "Player2             \t0\t0\t0\n"
                           "Player3             \t0\t0\t0\n"
                           "Player4             \t0\t0\t0\n"
                           "Deathmatch Start    \t0\t0\t0\n"
                           "\n"
                           "Shotgun             \t0\t0\t0\n"
                           "Chaingun            \t0\t0\t0\n"
                           "Rocket Launcher     \t0\t0\t0\n"
                           "Plasma Gun          \t0\t0\t0\n"
                           "Chainsaw            \t0\t0\t0\n"
                           "BFG 9000            \t0\t0\t0\n"
                           "\n"
                           "Shells              \t0\t0\t0\n"
                           "Ammo clip           \t0\t0\t0\n"
                           "Rocket              \t0\t0\t0\n"
                           "Energy cell         \t0\t0\t0\n"
                           "Box of shells       \t0\t0\t0\n"
                           "Box of Ammo         \t0\t0\t0\n"
                           "Box of rockets      \t0\t0\t0\n"
                           "Energy pack         \t0\t0\t0\n"
                           "Backpack            \t0\t0\t0\n"
                           "\n"
                           "Trooper             \t0\t0\t0\n"
                           "Sargent             \t0\t0\t0\n"
                           "Imp                 \t0\t1\t1\n"
                           "Spector             \t0\t0\t0\n"
                           "Demon               \t0\t0\t0\n"
                           "Lost Soul           \t0\t0\t0\n"
                           "Cacodemon           \t0\t0\t0\n"
                           "Baron               \t0\t0\t0\n"
                           "Cyber Demon         \t0\t0\t0\n"
                           "Spider Boss         \t0\t0\t0\n"
                           "\n";
    EXPECT_EQ(statisticsOf(withThings(things)), expected);
    EXPECT_EQ(expectedStatistics(1, 1, 2, {{"Player1", {1, 0, 0}}, {"Imp", {0, 1, 1}}}), expected);
}

TEST(ThingStatistics, SkillBitsAloneDecideTheColumns) {
    Bytes things = encodeThings({
        {0, 0, 0, 3004, 0x07},   // every column
        {0, 0, 0, 3004, 0x17},   // every column, the multiplayer bit plays no part
        {0, 0, 0, 3002, 0x08},   // none
        {0, 0, 0, 3002, 0x10},   // none
        {0, 0, 0, 3003, 0xFFF8}, // none: only other bits
        {0, 0, 0, 14, 0x07},     // no row: only in the count
        {0, 0, 0, -5, 0x07},     // no row
        {0, 0, 0, 4097, 0x07},   // no row, though its low 12 bits are Player1's
        {0, 0, 0, -32767, 0x07}, // no row, likewise
        {0, 0, 0, 32767, 0x07},  // no row
        {0, 0, 0, 7, 0x05},
        {0, 0, 0, 2, 0x02},
        {0, 0, 0, 16, 0xFFFF},
    });
    EXPECT_EQ(statisticsOf(withThings(things)), expectedStatistics(1, 1, 13,
                                                                   {{"Trooper", {2, 2, 2}},
                                                                    {"Spider Boss", {1, 0, 1}},
                                                                    {"Player2", {0, 1, 0}},
                                                                    {"Cyber Demon", {1, 1, 1}}}));
}

// The count printed is of the records read: the file's end and the 16-bit record count stop
// the reading wherever the directory claims more.
TEST(ThingStatistics, CountIsOfTheRecordsReadWithinTheFileAndTheRecordLimit) {
    Bytes two = encodeThings({{0, 0, 0, 3004, 0x07}, {0, 0, 0, 3004, 0x01}});
    Bytes twoAndAHalf = two;
    twoAndAHalf.resize(25, 0xFF);
    EXPECT_EQ(statisticsOf(withThings(twoAndAHalf)),
              expectedStatistics(1, 1, 2, {{"Trooper", {2, 1, 1}}}));

    // More records than a 16-bit count holds: the first 32767 are read.
    Bytes many = encodeThings(std::vector<ThingRecord>(40000, ThingRecord{0, 0, 0, 2001, 0x02}));
    EXPECT_EQ(statisticsOf(withThings(many)),
              expectedStatistics(1, 1, 32767, {{"Shotgun", {0, 32767, 0}}}));

    // The entry claims 100 things; the file ends after the two stored as the last lump.
    Bytes shortWad =
        WadWriter().directoryFirst().lump("E1M1").entry("THINGS", 12 + 2 * 16, 1000).bytes();
    shortWad.insert(shortWad.end(), two.begin(), two.end());
    EXPECT_EQ(statisticsOf(shortWad), expectedStatistics(1, 1, 2, {{"Trooper", {2, 1, 1}}}));

    // A negative size or position reads nothing.
    Bytes negativeSize = WadWriter().lump("E1M1").entry("THINGS", 12, -30).lump("X", two).bytes();
    EXPECT_EQ(statisticsOf(negativeSize), expectedStatistics(1, 1, 0, {}));
    Bytes negativePos = WadWriter().lump("E1M1").entry("THINGS", -8, 20).lump("X", two).bytes();
    EXPECT_EQ(statisticsOf(negativePos), expectedStatistics(1, 1, 0, {}));
}

TEST(ThingStatistics, EntryAfterTheMarkerIsCountedWhateverItsName) {
    // The statistics read the entry after the marker; the drawing's THINGS found by name differ.
    Bytes wad = WadWriter()
                    .lump("E2M3")
                    .lump("LINEDEFS", squareLinedefs())
                    .lump("THINGS", encodeThings({{1, 1, 0, 1, 7}}))
                    .lump("VERTEXES", squareVertexes())
                    .bytes();
    ViewerRun run;
    runViewer(run, wad, "2 3\n\n0\n");
    std::vector<std::string> passes = menuPasses(run.result.out);
    ASSERT_EQ(passes.size(), 3u) << run.result.out;
    // The 56 bytes of the four linedefs read as five things: the second has type 2, flags 1.
    EXPECT_EQ(statisticsIn(passes[1]), expectedStatistics(2, 3, 5, {{"Player2", {1, 0, 0}}}));
}
