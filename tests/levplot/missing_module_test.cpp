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
        bool broken; // a module file that is no library, else none at all
        const char* reason;
    } cases[] = {
        {"no module folder", false, "No such file or directory"},
        {"a module that is no library", true, nullptr},
    };
    for (const Case& c : cases) {
        LoneViewer viewer;
        if (c.broken) {
            viewer.breakModule("png_picture.so");
        }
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
    for (bool broken : {false, true}) {
        LoneViewer viewer;
        if (broken) {
            viewer.breakModule("window_surface.so");
        }
        RunOptions options = viewerOptions(viewer.top.path(), input);
        options.env["DISPLAY"] = ":1000"; // never reached: the module is loaded first
        ProgramResult result = runProgram(viewer.program, {"t.wad"}, options);
        expectCantLoad(result.err, viewer.module("window_surface.so"));
        EXPECT_EQ(result.out, plain.result.out);
        EXPECT_EQ(result.status, 0);
    }
}

// In a terminal without its picture module the viewer says so at the first picture, on the
// text screen, and goes on to the statistics at a key, as with the picture.
TEST(MissingModule, TerminalPictureFallsBackOnceToText) {
    if (findTool("tmux").empty()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    LoneViewer viewer;
    TmuxSession pane;
    ASSERT_TRUE(pane.start("cd " + shellQuoted(viewer.top.path()) +
                               " && env -u DISPLAY -u WAYLAND_DISPLAY TERM=xterm-256color " +
                               shellQuoted(viewer.program) + " t.wad; exec sleep 60",
                           200, 60));
    for (int mission : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "E1M" << mission);
        std::string level = std::to_string(mission);
        ASSERT_NE(pane.waitForScreen("(or 0 to Quit)").find("(or 0 to Quit)"), std::string::npos);
        pane.sendKeys("1 " + level, true);
        pane.sendKeys("Enter");
        std::string found = "E1M" + level + "...Found!";
        std::string screen = pane.waitForScreen(found);
        ASSERT_NE(screen.find(found), std::string::npos) << screen;
        ASSERT_TRUE(pane.waitForKeyMode()) << pane.capture();
        screen = pane.capture();
        EXPECT_EQ(count(screen, "Can't load "), mission == 1 ? 1 : 0) << screen;
        EXPECT_EQ(screen.find("terminal_surface.so: ") != std::string::npos, mission == 1)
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

} // namespace
