// The programs where libarchive will not load: an archive is named as unreadable, with nothing
// written, and a WAD file runs as ever, since only an archive loads the library.

#include "archive_maker.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

RunOptions refusingRun(const std::string& folder) {
    RunOptions run;
    run.workingDirectory = folder;
    run.closedInput = true;
    const char* asan = std::getenv("ASAN_OPTIONS");
    // The preloaded library comes before the sanitizer's runtime.
    run.env["ASAN_OPTIONS"] =
        std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0";
    run.env["LD_PRELOAD"] = REFUSE_LIBARCHIVE;
    run.env["DISPLAY"] = std::nullopt;
    run.env["WAYLAND_DISPLAY"] = std::nullopt;
    return run;
}

} // namespace

TEST(MissingLibarchive, ArchiveIsUnreadableWadFileRunsAsEver) {
    std::string missing = missingArchiveTools();
    if (!missing.empty()) {
        GTEST_SKIP() << missing;
    }
    ArchiveFolder folder;
    Bytes wad = WadWriter().map("MAP01", {}, {}, {}).bytes();
    folder.put("map.wad", wad);
    ASSERT_TRUE(folder.zip("maps.zip", {"map.wad"})) << folder.error;
    std::filesystem::copy_file(builtShareDir() + "/Modern.fon", folder.path() + "/Modern.fon");
    const RunOptions run = refusingRun(folder.path());
    const std::string said = "Can't read maps.zip: libarchive not loaded\n";
    struct Case {
        std::string program;
        std::vector<std::string> args;
    } cases[] = {
        {"levplot", {"maps.zip"}},
        {"levplot", {"--map", "MAP01", "maps.zip"}},
        {"levplot", {"--png", "out", "maps.zip"}},
        {"lvljump", {"maps.zip"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " " + c.args.front());
        ProgramResult result = runProgram(builtProgram(c.program), c.args, run);
        EXPECT_EQ(result.err, said);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.status, 1);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/out"));
    ProgramResult plain = runProgram(builtProgram("levplot"), {"--png", "out", "map.wad"}, run);
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out, "MAP01.png 1024x768 0 lines 0 things\n");
}
