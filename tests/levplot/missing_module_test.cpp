// A copy of the viewer whose modules are missing or broken: it says which one it cannot load and
// why, once, then the export stops before writing anything and the viewer shows the picture the
// next way it has.

#include "levplot_runner.h"
#include "tmux_session.h"
#include "viewer_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// A folder laid out as the build tree, with a copy of the viewer in bin/ and nothing else of
// the build; the font and the WAD are in the folder itself, where the copy runs.
struct LoneViewer {
    TempDir top;
    std::string program = copyBuiltProgram("levplot", top.path());
    LoneViewer() {
        copyLabelFont(top.path());
        writeFileBytes(top.file("t.wad"), squareMaps({"E1M1", "E1M2"}));
    }
    std::string module(const std::string& file) const {
        return moduleFolderUnder(top.path()) + "/" + file;
    }
    // Puts a file that is no library where the module belongs.
    void breakModule(const std::string& file) const {
        std::filesystem::create_directories(moduleFolderUnder(top.path()));
        writeFileBytes(module(file), Bytes(100, 'x'));
    }
    // Puts the built module other where the module file belongs, as a partial upgrade or a
    // mistaken copy does; nothing when other is null, a file that is no library when empty.
    void plantModule(const std::string& file, const char* other) const {
        if (other == nullptr) {
            return;
        }
        if (other[0] == '\0') {
            breakModule(file);
            return;
        }
        std::filesystem::create_directories(moduleFolderUnder(top.path()));
        std::string builtTop =
            std::filesystem::path(builtProgram("levplot")).parent_path().parent_path().string();
        std::filesystem::copy_file(moduleFolderUnder(builtTop) + "/" + other, module(file));
    }
};

int count(const std::string& text, const std::string& part) {
    int found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++found;
    }
    return found;
}

// The one line naming the module: "Can't load <path>: <the loader's message>", the path being
// the module's place beside the program.
void expectCantLoad(const std::string& err, const std::string& modulePath) {
    const std::string head = "Can't load ";
    ASSERT_EQ(err.substr(0, head.size()), head) << err;
    size_t pathEnd = err.find(": ", head.size());
    ASSERT_NE(pathEnd, std::string::npos) << err;
    EXPECT_EQ(std::filesystem::weakly_canonical(err.substr(head.size(), pathEnd - head.size())),
              std::filesystem::weakly_canonical(modulePath));
    EXPECT_GT(err.find('\n'), pathEnd + 2) << "no loader's message: " << err;
    EXPECT_EQ(count(err, "\n"), 1) << err;
    EXPECT_EQ(err.back(), '\n');
}

TEST(MissingModule, ExportEndsWritingNothing) {
    struct Case {
        const char* what;
        const char* planted; // at the module's path, as plantModule takes it
        const char* reason;
    } cases[] = {
        {"no module folder", nullptr, "No such file or directory"},
        {"a module that is no library", "", nullptr},
        {"the terminal picture's module", "terminal_surface.so",
         ": not a PNG picture module of this version\n"},
        {"the window's module", "window_surface.so",
         ": not a PNG picture module of this version\n"},
    };
    for (const Case& c : cases) {
        LoneViewer viewer;
        viewer.plantModule("png_picture.so", c.planted);
        std::vector<std::string> before = listFolder(viewer.top.path());
        ProgramResult result = runProgram(viewer.program, {"--png", "out", "--svg", "svg", "t.wad"},
                                          viewerOptions(viewer.top.path(), ""));
        expectCantLoad(result.err, viewer.module("png_picture.so"));
        if (c.reason != nullptr) {
            EXPECT_NE(result.err.find(c.reason), std::string::npos) << c.what << ": " << result.err;
        }
        EXPECT_EQ(result.out, "") << c.what;
        EXPECT_EQ(result.status, 1) << c.what;
        EXPECT_EQ(listFolder(viewer.top.path()), before) << c.what;
    }
    // SVG pictures alone need no module.
    LoneViewer viewer;
    ProgramResult result =
        runProgram(viewer.program, {"--svg", "svg", "t.wad"}, viewerOptions(viewer.top.path(), ""));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(listFolder(viewer.top.file("svg")),
              (std::vector<std::string>{"E1M1.svg", "E1M2.svg"}));
}

// Without its window the viewer goes on as without a display, having said so at the first
// picture only.
TEST(MissingModule, WindowFallsBackOnceToWhatARunWithoutADisplayShows) {
    const std::string input = "1 1\n \n1 2\n \n0\n";
    ViewerRun plain;
    runViewer(plain, squareMaps({"E1M1", "E1M2"}), input);
    ASSERT_EQ(plain.result.status, 0) << plain.result.err;
    for (const char* planted : {static_cast<const char*>(nullptr), "", "png_picture.so"}) {
        std::string what = planted == nullptr   ? "none"
                           : planted[0] == '\0' ? "no library"
                                                : planted;
        LoneViewer viewer;
        viewer.plantModule("window_surface.so", planted);
        RunOptions options = viewerOptions(viewer.top.path(), input);
        options.env["DISPLAY"] = ":1000"; // never reached: the module is loaded first
        ProgramResult result = runProgram(viewer.program, {"t.wad"}, options);
        expectCantLoad(result.err, viewer.module("window_surface.so"));
        if (planted != nullptr && planted[0] != '\0') {
            EXPECT_NE(result.err.find(": not a window module of this version\n"), std::string::npos)
                << result.err;
        }
        EXPECT_EQ(result.out, plain.result.out) << what;
        EXPECT_EQ(result.status, 0) << what;
    }
}

// In a terminal without its picture module, or with another kind of module in its place, the
// viewer says so at the first picture, on the text screen, and goes on to the statistics at a
// key, as with the picture.
TEST(MissingModule, TerminalPictureFallsBackOnceToText) {
    if (findTool("tmux").empty()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    struct Case {
        const char* planted; // at terminal_surface.so, as plantModule takes it
        const char* reason;  // what follows the path
    } cases[] = {
        {nullptr, ": "},
        {"png_picture.so", ": not a terminal picture module of this version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.planted == nullptr ? "none" : c.planted);
        LoneViewer viewer;
        viewer.plantModule("terminal_surface.so", c.planted);
        TmuxSession pane;
        ASSERT_TRUE(pane.start("cd " + shellQuoted(viewer.top.path()) +
                                   " && env -u DISPLAY -u WAYLAND_DISPLAY TERM=xterm-256color " +
                                   shellQuoted(viewer.program) + " t.wad; exec sleep 60",
                               200, 60));
        for (int mission : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "E1M" << mission);
            std::string level = std::to_string(mission);
            ASSERT_NE(pane.waitForScreen("(or 0 to Quit)").find("(or 0 to Quit)"),
                      std::string::npos);
            pane.sendKeys("1 " + level, true);
            pane.sendKeys("Enter");
            std::string found = "E1M" + level + "...Found!";
            std::string screen = pane.waitForScreen(found);
            ASSERT_NE(screen.find(found), std::string::npos) << screen;
            ASSERT_TRUE(pane.waitForKeyMode()) << pane.capture();
            screen = pane.capture();
            EXPECT_EQ(count(screen, "Can't load "), mission == 1 ? 1 : 0) << screen;
            EXPECT_EQ(screen.find(std::string("terminal_surface.so") + c.reason) !=
                          std::string::npos,
                      mission == 1)
                << screen;
            pane.sendKeys(" ", true);
            std::string stats = "Stats for Episode: 1, Level: " + level + ".";
            ASSERT_NE(pane.waitForScreen(stats).find(stats), std::string::npos) << pane.capture();
            ASSERT_TRUE(pane.waitForKeyMode()) << pane.capture();
            pane.sendKeys(" ", true);
        }
        pane.sendKeys("0", true);
        pane.sendKeys("Enter");
    }
}

// Another kind of module where the window's belongs: with a display named, the viewer says so
// and shows the terminal picture instead, as a run without a display does.
TEST(MissingModule, ForeignWindowModuleFallsBackToTheTerminalPicture) {
    if (findTool("tmux").empty()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    LoneViewer viewer;
    viewer.plantModule("window_surface.so", "png_picture.so");
    viewer.plantModule("terminal_surface.so", "terminal_surface.so");
    TmuxSession pane;
    ASSERT_TRUE(pane.start("cd " + shellQuoted(viewer.top.path()) +
                               " && env DISPLAY=:1000 TERM=xterm-256color LC_ALL=C.UTF-8 " +
                               shellQuoted(viewer.program) + " t.wad; exec sleep 60",
                           120, 40));
    ASSERT_NE(pane.waitForScreen("(or 0 to Quit)").find("(or 0 to Quit)"), std::string::npos);
    pane.sendKeys("1 1", true);
    pane.sendKeys("Enter");
    ASSERT_TRUE(waitUntil([&] { return pane.format("#{alternate_on}") == "1"; }))
        << "no terminal picture\n"
        << pane.capture();
    ASSERT_TRUE(pane.waitForKeyMode()) << pane.capture();
    pane.sendKeys(" ", true);
    std::string stats = "Stats for Episode: 1, Level: 1.";
    std::string screen = pane.waitForScreen(stats);
    ASSERT_NE(screen.find(stats), std::string::npos) << screen;
    std::string all = pane.captureAll();
    EXPECT_EQ(count(all, "Can't load "), 1) << all;
    EXPECT_NE(all.find("window_surface.so: not a window module of this version"), std::string::npos)
        << all;
    ASSERT_TRUE(pane.waitForKeyMode()) << pane.capture();
    pane.sendKeys(" ", true);
    pane.sendKeys("0", true);
    pane.sendKeys("Enter");
}

} // namespace
