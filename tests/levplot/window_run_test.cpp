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

TEST(ViewerWindow, MouseZoomsTheMapAndAKeyGoesOn) {
    if (findTool("xdotool").empty()) {
        GTEST_SKIP() << "xdotool is not installed (package xdotool)";
    }
    XServer server;
    if (!server.start(1280, 1024)) {
        GTEST_SKIP() << "Xvfb is not available";
    }
    TempDir dir;
    writeFileBytes(dir.file("lines.wad"), linesWad());
    copyLabelFont(dir.path());
    TmuxSession pane;
    ASSERT_TRUE(pane.start("env DISPLAY=" + server.display() +
                               " DBUS_SESSION_BUS_ADDRESS=unix:path=" + dir.file("no-bus") + " " +
                               shellQuoted(builtProgram("levplot")) + " lines.wad",
                           80, 24, dir.path()));
    ASSERT_TRUE(pane.waitForText("Select Episode"));
    pane.sendKeys("1 1", true);
    pane.sendKeys("Enter");
    unsigned long window = 0;
    ASSERT_TRUE(
        waitUntil([&] { return (window = findWindowOfClass(server.display(), "levplot")) != 0; }));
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

} // namespace
