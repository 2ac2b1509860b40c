// Damaged and extreme WAD files through the whole viewer and launcher processes: each ends by
// itself, without a crash, with the message or the silence its rules give.
#include "program_folder.h"
#include "run_program.h"
#include "temp_dir.h"
#include "wad_writer.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

Bytes square() {
    return encodeVertexes({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
}

Bytes squareLines() {
    return encodeLinedefs({{0, 1, 1, 0, 0, 0, -1},
                           {1, 2, 1, 11, 0, 0, -1},
                           {2, 3, 1, 0, 0, 0, -1},
                           {3, 0, 1, 0, 0, 0, -1}});
}

Bytes player() {
    return encodeThings({{50, 50, 0, 1, 7}});
}

Bytes headerOnly(int32_t count, int32_t offset) {
    Bytes bytes = {'P', 'W', 'A', 'D'};
    appendLE32(bytes, static_cast<uint32_t>(count));
    appendLE32(bytes, static_cast<uint32_t>(offset));
    return bytes;
}

Bytes manyThings(int count) {
    std::vector<ThingRecord> things(static_cast<size_t>(count), ThingRecord{1, 1, 0, 3004, 7});
    return encodeThings(things);
}

// The WAD under test as H.WAD in a folder of its own.
struct HostileRun : ProgramFolder {
    explicit HostileRun(const Bytes& wad) { writeFileBytes(dir.file("H.WAD"), wad); }
    ProgramResult run(const std::string& program, const std::string& input) const {
        return ProgramFolder::run(program, {"H.WAD"}, input);
    }
};

const char* const noMap = "Cant find any map in this file! (H.WAD)\n";
const char* const found = "Found Episode 1 Mission 1, warping to the rigth place . . .\n";

struct Case {
    const char* what;
    Bytes wad;
    int viewerStatus;
    std::vector<std::string> viewerPrints; // each must appear; none: the viewer prints nothing
    const char* launcherPrints;
};

void runCase(const Case& c) {
    SCOPED_TRACE(c.what);
    HostileRun folder(c.wad);
    ProgramResult viewer = folder.run("levplot", "1 1\n\n0\n");
    EXPECT_FALSE(viewer.timedOut);
    EXPECT_EQ(viewer.status, c.viewerStatus) << viewer.err;
    EXPECT_EQ(viewer.err, "");
    if (c.viewerPrints.empty()) {
        EXPECT_EQ(viewer.out, "");
    }
    for (const std::string& text : c.viewerPrints) {
        EXPECT_NE(viewer.out.find(text), std::string::npos) << text << "\n" << viewer.out;
    }
    ProgramResult launcher = folder.run("lvljump", "");
    EXPECT_FALSE(launcher.timedOut);
    EXPECT_EQ(launcher.out, c.launcherPrints);
    EXPECT_EQ(launcher.status, launcher.out == found ? 0 : 1) << launcher.err;
}

} // namespace

TEST(HostileFiles, DirectoriesThatLie) {
    const Case cases[] = {
        {"count 2147483647 on a header alone", headerOnly(INT_MAX, 12), 1, {}, noMap},
        {"count 2147483647 past one map",
         WadWriter().map("E1M1", player(), squareLines(), square()).lumpCount(INT_MAX).bytes(),
         0,
         {"Found BLOCKMAP,", "Number of Things: 1\n"},
         found},
        {"negative directory offset",
         WadWriter().map("E1M1", player(), squareLines(), square()).directoryOffset(-16).bytes(),
         1,
         {},
         noMap},
        {"directory offset beyond the end",
         WadWriter()
             .map("E1M1", player(), squareLines(), square())
             .directoryOffset(1 << 30)
             .bytes(),
         1,
         {},
         noMap},
        {"directory offset INT_MIN", headerOnly(3, INT_MIN), 1, {}, noMap},
    };
    for (const Case& c : cases) {
        runCase(c);
    }
}

TEST(HostileFiles, LumpsThatLie) {
    Bytes data = player();
    Bytes lines = squareLines();
    Bytes vertexes = square();
    const Case cases[] = {
        {"every lump at a negative position",
         WadWriter()
             .lump("E1M1")
             .entry("THINGS", -10, 10)
             .entry("LINEDEFS", -14, 56)
             .entry("VERTEXES", -100, 16)
             .bytes(),
         0,
         {"Found VERTEXES,\tStart -100,\tLength 16\n", "Can't read vertexes\n",
          "Number of Things: 0\n"},
         found},
        {"negative sizes",
         WadWriter()
             .lump("E1M1")
             .entry("THINGS", 12, -10)
             .entry("LINEDEFS", 12, INT_MIN)
             .entry("VERTEXES", 12, -4)
             .bytes(),
         0,
         {"Can't read vertexes\n", "Number of Things: 0\n"},
         found},
        {"lumps beyond the end",
         WadWriter()
             .lump("E1M1")
             .entry("THINGS", INT_MAX, 10)
             .entry("LINEDEFS", 1 << 30, 14)
             .entry("VERTEXES", 1 << 30, 400)
             .bytes(),
         0,
         {"Can't read vertexes\n", "Number of Things: 0\n"},
         found},
        {"THINGS ending mid-record at the end of the file",
         WadWriter().map("E1M1", {}, lines, vertexes).lump("LAST", player()).bytes(),
         0,
         {"Number of Things: 0\n"},
         found},
        {"VERTEXES of 65535 bytes",
         WadWriter().map("E1M1", player(), lines, Bytes(65535, 0)).bytes(),
         0,
         {"Found VERTEXES,\tStart 78,\tLength 65535\n", "Number of Things: 1\n"},
         found},
        {"VERTEXES of 65536 bytes",
         WadWriter().map("E1M1", player(), lines, Bytes(65536, 0)).bytes(),
         0,
         {"Can't read vertexes\n", "Stats for Episode: 1, Level: 1. Number of Things: 1\n"},
         found},
        {"a THINGS lump of 40000 records",
         WadWriter().map("E1M1", manyThings(40000), lines, vertexes).bytes(),
         0,
         {"Number of Things: 32767\n", "Trooper             \t32767\t32767\t32767\n"},
         found},
    };
    for (const Case& c : cases) {
        runCase(c);
    }
    // A THINGS entry of 25 bytes with only 15 of them in the file: its last record is cut.
    Bytes cut = WadWriter().lump("E1M1").entry("THINGS", 0, 25).bytes();
    runCase({"THINGS ending mid-record", cut, 0, {"Number of Things: 2\n"}, found});
}

TEST(HostileFiles, GeometryAtTheLimits) {
    const Case cases[] = {
        {"linedefs naming vertex 65535",
         WadWriter()
             .map("E1M1", player(),
                  encodeLinedefs({{65535, 0, 1, 11, 0, 0, -1},
                                  {0, 65535, 1, 51, 0, 0, -1},
                                  {0, 1, 1, 77, 0, 0, -1}}),
                  square())
             .bytes(),
         0,
         {"Number of Things: 1\n"},
         found},
        {"every coordinate at -32768 and 32767",
         WadWriter()
             .map("E1M1", encodeThings({{-32768, -32768, 0, 1, 7}, {32767, 32767, 0, 3001, 4}}),
                  encodeLinedefs({{0, 1, 0xFF, 11, 0, 0, -1},
                                  {1, 2, 0x80, 51, 0, 0, -1},
                                  {2, 3, 0x01, 77, 0, 0, -1},
                                  {3, 0, 0, 0, 0, 0, -1}}),
                  encodeVertexes(
                      {{-32768, -32768}, {32767, -32768}, {32767, 32767}, {-32768, 32767}}))
             .bytes(),
         0,
         {"Number of Things: 2\n"},
         found},
        {"all vertices on one vertical line",
         WadWriter()
             .map("E1M1", player(),
                  encodeLinedefs({{0, 1, 1, 11, 0, 0, -1}, {1, 2, 1, 0, 0, 0, -1}}),
                  encodeVertexes({{5, 0}, {5, 100}, {5, -300}}))
             .bytes(),
         0,
         {"Number of Things: 1\n"},
         found},
        {"one point",
         WadWriter()
             .map("E1M1", player(), encodeLinedefs({{0, 0, 1, 77, 0, 0, -1}}),
                  encodeVertexes({{7, 7}}))
             .bytes(),
         0,
         {"Number of Things: 1\n"},
         found},
    };
    for (const Case& c : cases) {
        runCase(c);
    }
}

TEST(HostileFiles, ADirectoryOfAMillionEntries) {
    TempDir dir;
    std::string wad = dir.file("big.wad");
    RunOptions slowTool;
    slowTool.timeoutSeconds = 120; // a sanitizer build of the generator takes seconds
    ProgramResult made = runProgram(MAKE_BIG_WAD, {"directory", "1000000", wad}, slowTool);
    ASSERT_EQ(made.status, 0) << made.err;
    runCase({"a million entries",
             readFileBytes(wad),
             0,
             {"   9\t\t   X\t\t   X\t\t   X\t\t\n", "Found BLOCKMAP,\tStart 12,\tLength 0\n",
              "Number of Things: 0\n"},
             found});
}
