#include "levplot_runner.h"
#include "viewer_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

// A copy of the viewer alone in a folder of its own, no font beside it.
TEST(ViewerStartup, WithoutTheFontNothingElseIsLookedAt) {
    if (std::filesystem::exists(LEVPLOT_INSTALLED_FONT)) {
        GTEST_SKIP() << "this tree is installed: the viewer falls back to "
                     << LEVPLOT_INSTALLED_FONT;
    }
    TempDir dir;
    std::string program = copyBuiltProgram("levplot", dir.path());
    auto runCopy = [&](const TempDir& folder, const std::vector<std::string>& args) {
        return runProgram(program, args, viewerOptions(folder.path(), ""));
    };
    writeFileBytes(dir.file("t.wad"), squareMaps({"E1M1"}));
    std::vector<std::string> argLists[] = {{}, {"t.wad"}, {"t.wad", "t.wad"}};
    for (const auto& args : argLists) {
        ProgramResult result = runCopy(dir, args);
        EXPECT_EQ(result.err, "Can't register modern font! Exiting") << args.size() << " args";
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.status, 1);
    }
    // A file of that name that holds no font fails the same way.
    writeFileBytes(dir.file("Modern.fon"), Bytes(300, 'x'));
    ProgramResult result = runCopy(dir, {"t.wad"});
    EXPECT_EQ(result.err, "Can't register modern font! Exiting");
    EXPECT_EQ(result.status, 1);
}

// The first font that registers wins: the current folder's, else the one in the data folder
// beside the program's (the build's own, or a copy's), whatever the current folder.
TEST(ViewerStartup, TheFontBesideTheProgramServesAnyFolder) {
    TempDir top;
    std::string copy = copyBuiltProgram("levplot", top.path());
    std::filesystem::create_directories(top.file("share/doomsuite"));
    copyLabelFont(top.file("share/doomsuite"));
    struct Case {
        const char* what;
        std::string program;
        Bytes fontHere; // empty: no Modern.fon in the current folder
    } cases[] = {
        {"the build's viewer", builtProgram("levplot"), {}},
        {"the build's viewer beside a file that holds no font", builtProgram("levplot"),
         Bytes(300, 'x')},
        {"a copy with its data folder", copy, {}},
        {"a copy beside a file that holds no font", copy, Bytes(300, 'x')},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeFileBytes(dir.file("t.wad"), squareMaps({"E1M1"}));
        if (!c.fontHere.empty()) {
            writeFileBytes(dir.file("Modern.fon"), c.fontHere);
        }
        ProgramResult result = runProgram(c.program, {"t.wad"}, viewerOptions(dir.path(), "0\n"));
        EXPECT_EQ(result.err, "") << c.what;
        EXPECT_EQ(result.out, expectedMenu("t.wad", {"E1M1"})) << c.what;
        EXPECT_EQ(result.status, 0) << c.what;
    }
}

TEST(ViewerStartup, CommandLineAndOpenFailuresGoToStandardError) {
    TempDir dir;
    copyLabelFont(dir.path());
    writeFileBytes(dir.file("t.wad"), squareMaps({"E1M1"}));
    std::filesystem::create_directory(dir.file("maps"));
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{}, "usage: LEVPLOT <file.wad>\n"},
        {{"t.wad", "t.wad"}, "usage: LEVPLOT <file.wad>\n"},
        {{"missing.wad"}, "Can't open missing.wad, exiting\n"},
        {{"maps"}, "Can't open maps, exiting\n"},
    };
    for (const Case& c : cases) {
        ProgramResult result = runViewerIn(dir.path(), c.args);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.status, 1);
    }
}

TEST(ViewerStartup, FileWithoutUsableDirectoryEndsSilently) {
    Bytes eleven = squareMaps({"E1M1"});
    eleven.resize(11);
    struct Case {
        const char* what;
        Bytes wad;
    } cases[] = {
        {"lower-case identification",
         WadWriter().identification("pwad").map("E1M1", {}, {}, {}).bytes()},
        {"other first letter", WadWriter().identification("XWAD").map("E1M1", {}, {}, {}).bytes()},
        {"shorter than a header", eleven},
        {"no map marker",
         WadWriter()
             .lump("PLAYPAL", Bytes(10))
             .lump("E1")
             .lump("EXXM")
             .lump("MAP00")
             .lump("MAP1")
             .lump("MAP001")
             .lump("map01")
             .bytes()},
        {"lump count 0", WadWriter().map("E1M1", {}, {}, {}).lumpCount(0).bytes()},
        {"negative lump count", WadWriter().map("E1M1", {}, {}, {}).lumpCount(-5).bytes()},
        {"directory beyond the end",
         WadWriter().map("E1M1", {}, {}, {}).directoryOffset(1 << 30).bytes()},
    };
    for (const Case& c : cases) {
        ViewerRun run;
        runViewer(run, c.wad, "1 1\n\n\n");
        EXPECT_EQ(run.result.out, "") << c.what;
        EXPECT_EQ(run.result.err, "") << c.what;
        EXPECT_EQ(run.result.status, 1) << c.what;
    }
}

TEST(ViewerStartup, LongArgumentIsShownAsTyped) {
    TempDir dir;
    copyLabelFont(dir.path());
    std::string folder(60, 'd');
    std::string path = folder + "/" + folder + "/" + folder + "/levels.wad";
    std::filesystem::create_directories(dir.file(folder + "/" + folder + "/" + folder));
    writeFileBytes(dir.file(path), squareMaps({"E2M5"}));
    ASSERT_GT(path.size(), 127u);
    ProgramResult result =
        runViewerIn(dir.path(), {path}, "0\n");
    EXPECT_EQ(result.out, expectedMenu(path, {"E2M5"}));
    EXPECT_EQ(result.status, 0);
}

// A scripted run, its output no terminal and no display named, loads none of the libraries
// behind the pictures, the PNG writer or terminfo; a PNG export loads libpng and no other. The
// dynamic loader's own trace of the files it loads tells.
TEST(ViewerStartup, ARunLoadsOnlyTheLibrariesItUses) {
    TempDir dir;
    copyLabelFont(dir.path());
    writeFileBytes(dir.file("t.wad"), squareMaps({"E1M1"}));
    std::filesystem::create_directory(dir.file("pictures"));
    struct Case {
        std::vector<std::string> args;
        bool pngLoaded;
    } cases[] = {
        {{"t.wad"}, false},
        {{"--png", "pictures", "t.wad"}, true},
    };
    for (const Case& c : cases) {
        RunOptions options = viewerOptions(dir.path(), "1 1\n\n0\n");
        options.env["LD_DEBUG"] = "files";
        ProgramResult result = runViewerProgram(c.args, options);
        EXPECT_EQ(result.status, 0) << c.args[0];
        EXPECT_EQ(result.err.find("file=libpng") != std::string::npos, c.pngLoaded) << c.args[0];
        for (const char* library :
             {"file=libSDL2", "file=libchafa", "file=libglib", "file=libtinfo"}) {
            EXPECT_EQ(result.err.find(library), std::string::npos) << c.args[0] << ": " << library;
        }
    }
}
