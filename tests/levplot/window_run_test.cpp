// The viewer's picture in a window on an X server of the test's own, chosen from the menu in a
// real terminal: the title names the map and the mouse, the wheel draws the map afresh closer,
// a right click brings back the first picture, and a key in the window goes on to the table.

#include "levplot_runner.h"
#include "line_map.h"
#include "run_program.h"
#include "temp_dir.h"
#include "tmux_session.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

constexpr uint32_t lightGrey = 0xAAAAAA; // the map's top line, at the window's first row

// Runs the viewer with the arguments in a terminal of its own, its window on the X server; false
// when the window does not come. The folder holds the WAD (written by the caller) and the font.
bool viewerWindow(const XServer& server, TmuxSession& pane, const TempDir& dir,
                  const std::string& args, unsigned long& window) {
    copyLabelFont(dir.path());
    if (!pane.start("env DISPLAY=" + server.display() + " DBUS_SESSION_BUS_ADDRESS=unix:path=" +
                        dir.file("no-bus") + " " + shellQuoted(builtProgram("levplot")) + " " +
                        args,
                    80, 24, dir.path())) {
        return false;
    }
    if (args.rfind("--map", 0) != 0 && !pane.waitForText("Select Episode")) {
        return false;
    }
    if (args.rfind("--map", 0) != 0) {
        pane.sendKeys("1 1", true);
        pane.sendKeys("Enter");
    }
    return waitUntil([&] { return (window = findWindowOfClass(server.display(), "levplot")) != 0; });
}

// An X server of the test's own, and xdotool to drive it.
class ViewerWindow : public testing::Test {
  protected:
    void SetUp() override {
        if (findTool("xdotool").empty()) {
            GTEST_SKIP() << "xdotool is not installed (package xdotool)";
        }
        if (!server.start(1280, 1024)) {
            GTEST_SKIP() << "Xvfb is not available";
        }
    }
    XServer server;
};

TEST_F(ViewerWindow, MouseZoomsTheMapAndAKeyGoesOn) {
    TempDir dir;
    writeFileBytes(dir.file("lines.wad"), linesWad());
    TmuxSession pane;
    unsigned long window = 0;
    ASSERT_TRUE(viewerWindow(server, pane, dir, "lines.wad", window));
    std::string title;
    const std::string expected =
        "levplot E1M1 \xE2\x80\x94 any key goes on; wheel zooms, drag moves";
    waitUntil([&] { return (title = windowTitle(server.display(), window)) == expected; });
    EXPECT_EQ(title, expected);

    std::vector<uint32_t> first = screenAfter(server.display(), {});
    EXPECT_GT(std::count(first.begin(), first.end(), lightGrey), 1000);
    std::string id = std::to_string(window);
    runX(server.display(), "xdotool", {"mousemove", "--window", id, "512", "400", "click", "4"});
    std::vector<uint32_t> closer = screenAfter(server.display(), first);
    EXPECT_EQ(std::count(closer.begin(), closer.end(), lightGrey), 0)
        << "the top line is out of the window";
    runX(server.display(), "xdotool", {"click", "3"});
    EXPECT_TRUE(screenAfter(server.display(), closer) == first) << "the first picture again";

    ASSERT_TRUE(pane.waitForKeyMode());
    runX(server.display(), "xdotool", {"windowfocus", "--sync", id});
    runX(server.display(), "xdotool", {"key", "x"});
    EXPECT_TRUE(pane.waitForText("Stats for Episode: 1, Level: 1."));
    EXPECT_TRUE(waitUntil([&] { return findWindowOfClass(server.display(), "levplot") == 0; }));
}

// A map the file names is named in the window's title by that name.
TEST_F(ViewerWindow, TheTitleNamesTheMapAsTheFileDoes) {
    TempDir dir;
    WadWriter wad = linesWadWriter();
    const std::string strings = "[STRINGS]\nHUSTR_E1M1 = E1M1: Hangar Bay\n";
    wad.lump("DEHACKED", Bytes(strings.begin(), strings.end()));
    ASSERT_TRUE(wad.write(dir.file("t.wad")));
    TmuxSession pane;
    unsigned long window = 0;
    ASSERT_TRUE(viewerWindow(server, pane, dir, "--map E1M1 t.wad", window));
    std::string title;
    const std::string expected =
        "levplot E1M1: Hangar Bay \xE2\x80\x94 any key goes on; wheel zooms, drag moves";
    waitUntil([&] { return (title = windowTitle(server.display(), window)) == expected; });
    EXPECT_EQ(title, expected);
}

} // namespace
