#include "in_process_viewer.h"

#include "map_menu.h"
#include "viewer_fixtures.h"
#include "viewer_startup.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Runs every choice of the grid on the WAD in memory, as the menu would; returns what was printed.
std::string showEveryMap(Bytes bytes, bool& indexed) {
    FILE* stream = fmemopen(bytes.data(), bytes.size(), "rb");
    std::string printed = captureStdout([&] {
        indexed = loadWadMenu(stream) == WadMenu::episodes;
        for (int episode = 1; indexed && episode <= 3; ++episode) {
            for (int mission = 1; mission <= 9; ++mission) {
                showMapChoice(episode, mission);
            }
        }
    });
    resetViewerState();
    return printed;
}

// E1M1 with its THINGS, LINEDEFS and VERTEXES entries as given; the data of all three follow.
Bytes mapWithEntries(LumpLocation things, LumpLocation lines, LumpLocation vertexes) {
    Bytes data = onePlayer();
    Bytes more = squareLinedefs();
    data.insert(data.end(), more.begin(), more.end());
    more = squareVertexes();
    data.insert(data.end(), more.begin(), more.end());
    return WadWriter()
        .lump("E1M1")
        .entry("THINGS", things.filePos, things.size)
        .entry("LINEDEFS", lines.filePos, lines.size)
        .entry("VERTEXES", vertexes.filePos, vertexes.size)
        .lump("DATA", data)
        .bytes();
}

// Where mapWithEntries puts the three lumps' data: right after the header.
constexpr LumpLocation goodThings{12, 10};
constexpr LumpLocation goodLines{22, 56};
constexpr LumpLocation goodVertexes{78, 16};

} // namespace

TEST(HostileWad, PositionsAndSizesBeyondTheFileReadOnlyWhatIsThere) {
    ASSERT_TRUE(prepareInProcessViewer());
    struct Case {
        const char* what;
        Bytes wad;
        std::string printed; // a line the run must print
    } cases[] = {
        {"huge THINGS", mapWithEntries({12, INT_MAX}, goodLines, goodVertexes),
         "Number of Things: 16\n"},
        {"THINGS at a negative position", mapWithEntries({-10, 10}, goodLines, goodVertexes),
         "Number of Things: 0\n"},
        {"THINGS of negative size", mapWithEntries({12, INT_MIN}, goodLines, goodVertexes),
         "Number of Things: 0\n"},
        {"LINEDEFS past the end", mapWithEntries(goodThings, {INT_MAX, 14}, goodVertexes),
         "Found LINEDEFS,\tStart 2147483647,\tLength 14\n"},
        {"LINEDEFS of every size", mapWithEntries(goodThings, {-1, INT_MAX}, goodVertexes),
         "Found LINEDEFS,\tStart -1,\tLength 2147483647\n"},
        {"VERTEXES past the end", mapWithEntries(goodThings, goodLines, {78, 65535}),
         "Can't read vertexes\n"},
        {"VERTEXES at a negative position", mapWithEntries(goodThings, goodLines, {-4, 16}),
         "Can't read vertexes\n"},
        {"directory shorter than its count",
         WadWriter()
             .map("E1M1", onePlayer(), squareLinedefs(), squareVertexes())
             .lumpCount(INT_MAX)
             .bytes(),
         "Found BLOCKMAP,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool indexed = false;
        std::string printed = showEveryMap(c.wad, indexed);
        EXPECT_TRUE(indexed);
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        EXPECT_NE(printed.find("Stats for Episode: 1, Level: 1."), std::string::npos);
    }
}

TEST(HostileWad, DirectoryThatCannotBeReachedIndexesNothing) {
    ASSERT_TRUE(prepareInProcessViewer());
    for (int32_t offset : {-16, INT_MAX, INT_MIN}) {
        bool indexed = true;
        std::string printed =
            showEveryMap(WadWriter()
                             .map("E1M1", onePlayer(), squareLinedefs(), squareVertexes())
                             .directoryOffset(offset)
                             .bytes(),
                         indexed);
        EXPECT_FALSE(indexed) << offset;
        EXPECT_EQ(printed, "");
    }
}
