// Maps made by Debian's map tools: wadc writes them without nodes (square.wl in the Doom format,
// its random choices fixed so every run compiles the same map; hexen_ex.wl in the Hexen one),
// glbsp and zdbsp rebuild their nodes and add GL nodes.
// Whatever the tool, each map exports with its own lines and things, the same picture.

#include "levplot_runner.h"
#include "map_copy.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::string wadcExamples = "/usr/share/doc/wadc/examples";
// What wadc writes after a map's marker: THINGS to SECTORS and its source, WADCSRC.
constexpr int wadcMapLumps = 6;

// Compiles a wadc example into a WAD in the folder; "" when wadc or the example is missing.
std::string compileExample(const TempDir& dir, const std::string& example, std::string& why) {
    std::string source = wadcExamples + "/" + example + ".wl";
    if (findTool("wadccli").empty() || !std::filesystem::exists(source)) {
        why = "wadc is not installed (package wadc)";
        return "";
    }
    std::filesystem::copy_file(source, dir.file(example + ".wl"));
    RunOptions options;
    options.workingDirectory = dir.path();
    options.timeoutSeconds = 120;
    ProgramResult made = runProgram(
        findTool("wadccli"), {"--seed=1", "-o=" + example + ".wad", example + ".wl"}, options);
    why = "wadccli failed on " + example + ".wl: " + made.out + made.err;
    return made.status == 0 ? dir.file(example + ".wad") : "";
}

ProgramResult exportPng(const ExportFolder& work, const std::string& wad,
                        const std::string& folder) {
    return work.run({"--png", folder, "--size", "320x240", wad});
}

} // namespace

// Rebuilt by each node builder, a map draws as wadc made it.
TEST(MapTools, NodeBuildersChangeNoPicture) {
    struct Case {
        const char* example;
        std::string printed;
    } cases[] = {
        {"square", "MAP01.png 320x240 664 lines 1 things\n"},
        {"hexen_ex", "MAP01.png 320x240 4 lines 25 things\n"},
    };
    struct Builder {
        const char* tool;
        std::vector<std::string> args; // before the input; the output is "-o" and a name
    } builders[] = {{"glbsp", {}}, {"zdbsp", {"-g"}}, {"zdbsp", {"-X", "-g"}}};
    for (const Case& c : cases) {
        ExportFolder work;
        std::string why;
        std::string made = compileExample(work.dir, c.example, why);
        if (made.empty()) {
            GTEST_SKIP() << why;
        }
        ProgramResult plain = exportPng(work, made, "plain");
        EXPECT_EQ(plain.status, 0) << plain.err;
        EXPECT_EQ(plain.out, c.printed);
        int n = 0;
        for (const Builder& b : builders) {
            if (findTool(b.tool).empty()) {
                GTEST_SKIP() << b.tool << " is not installed (package " << b.tool << ")";
            }
            std::string rebuilt = work.dir.file("rebuilt" + std::to_string(n) + ".wad");
            std::vector<std::string> args = b.args;
            args.insert(args.end(), {made, "-o", rebuilt});
            ProgramResult built = runProgram(findTool(b.tool), args);
            ASSERT_EQ(built.status, 0) << b.tool << ": " << built.out << built.err;
            std::string folder = "nodes" + std::to_string(n++);
            ProgramResult result = exportPng(work, rebuilt, folder);
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_EQ(result.out, c.printed) << b.tool << " on " << c.example;
            EXPECT_TRUE(readFileBytes(work.dir.file(folder + "/MAP01.png")) ==
                        readFileBytes(work.dir.file("plain/MAP01.png")))
                << b.tool << " on " << c.example;
        }
    }
}

// Two of wadc's nodeless maps in one file: each picture holds its own map only.
TEST(MapTools, NodelessMapsInARowEachTheirOwn) {
    ExportFolder work;
    std::string why;
    std::string square = compileExample(work.dir, "square", why);
    std::string small = square.empty() ? "" : compileExample(work.dir, "doom_ex", why);
    if (small.empty()) {
        GTEST_SKIP() << why;
    }
    WadWriter both;
    ASSERT_TRUE(copyMap(square, "MAP01", wadcMapLumps, both));
    ASSERT_TRUE(copyMap(small, "E1M1", wadcMapLumps, both, "MAP02"));
    ASSERT_TRUE(both.write(work.dir.file("both.wad")));
    ProgramResult result = exportPng(work, work.dir.file("both.wad"), "both");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "MAP01.png 320x240 664 lines 1 things\n"
                          "MAP02.png 320x240 4 lines 1 things\n");
    ProgramResult alone = exportPng(work, square, "alone");
    EXPECT_TRUE(readFileBytes(work.dir.file("both/MAP01.png")) ==
                readFileBytes(work.dir.file("alone/MAP01.png")));
}
