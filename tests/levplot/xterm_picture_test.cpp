// The viewer in a real xterm on an X server of the test's own: with sixel graphics (-ti vt340)
// the map comes as pixels, every line one pixel wide and as long as it is, in the palette's
// colours; with TERM=xterm and no sixels, as braille in xterm's own colours for the 8-colour
// codes. The screenshots are kept in the test build folder to be looked at.

#include "levplot_runner.h"
#include "line_map.h"
#include "run_program.h"
#include "temp_dir.h"
#include "tmux_session.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

namespace {

constexpr int columns = 80;
constexpr int rows = 24;
// xterm's default font cell; sixel pictures stop at a multiple of six rows above the last row.
constexpr int cellWidth = 6;
constexpr int cellHeight = 13;
constexpr int sixelWidth = columns * cellWidth;
constexpr int sixelHeight = cellHeight * (rows - 1) / 6 * 6;
const std::string title = "levplot-xterm-test";
constexpr int screenWidth = 1280;
constexpr int screenHeight = 1024;

// A PC colour as a sixel register shows it (percent of full scale, rounded).
uint32_t sixelShade(int pcColour) {
    static constexpr uint32_t shades[16] = {
        0x000000, 0x0000AB, 0x00AB00, 0x00ABAB, 0xAB0000, 0xAB00AB, 0xAB5400, 0xABABAB,
        0x545454, 0x5454FF, 0x54FF54, 0x54FFFF, 0xFF5454, 0xFF54FF, 0xFFFF54, 0xFFFFFF};
    return shades[pcColour];
}

// The colours xterm gives SGR 30-37 by default, and bold black.
const std::map<int, uint32_t> xtermShades = {{1, 0x0000EE}, {2, 0x00CD00}, {3, 0x00CDCD},
                                             {4, 0xCD0000}, {5, 0xCD00CD}, {6, 0xCDCD00},
                                             {7, 0xE5E5E5}, {8, 0x7F7F7F}};

class XtermPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        if (findTool("xterm").empty() || findTool("xdotool").empty()) {
            GTEST_SKIP() << "xterm or xdotool is not installed (packages xterm, xdotool)";
        }
        if (!server.start(screenWidth, screenHeight)) {
            GTEST_SKIP() << "Xvfb is not available";
        }
    }

    // Starts the viewer in an xterm at the top left of the screen and chooses E1M1.
    void startViewer(const std::vector<std::string>& xtermOptions, int across = columns,
                     int down = rows) {
        writeFileBytes(dir.file("lines.wad"), linesWad());
        copyLabelFont(dir.path());
        std::string script = "cd " + shellQuoted(dir.path()) +
                             " && exec env -u DISPLAY TERM=xterm " +
                             shellQuoted(builtProgram("levplot")) + " lines.wad";
        std::vector<std::string> args = xtermOptions;
        args.insert(args.end(), {"-T", title, "-geometry",
                                 std::to_string(across) + "x" + std::to_string(down) + "+0+0", "-e",
                                 "sh", "-c", script});
        Environment env = {{"DISPLAY", server.display()}, {"LC_ALL", "C.UTF-8"}};
        ASSERT_TRUE(xterm.start(findTool("xterm"), args, env, dir.file("xterm-out")));
        ASSERT_TRUE(waitUntil([&] { return findWindow(server.display(), title) != 0; }));
        std::string id = std::to_string(findWindow(server.display(), title));
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the menu comes up
        runX(server.display(), "xdotool", {"windowfocus", "--sync", id});
        runX(server.display(), "xdotool", {"type", "1 1"});
        runX(server.display(), "xdotool", {"key", "Return"});
    }

    // Waits until the screen holds the colour, then saves the screenshot.
    std::map<uint32_t, long> shotWhenShown(uint32_t colour, const std::string& name,
                                           const std::string& crop = "600x400+0+0") {
        std::map<uint32_t, long> counts;
        waitUntil([&] {
            counts = screenColourCounts(server.display());
            return counts[colour] > 0;
        });
        runX(server.display(), "import",
             {"-window", "root", "-crop", crop, std::string(XTERM_SHOT_DIR) + "/" + name});
        return counts;
    }

    XServer server;
    TempDir dir;
    BackgroundProgram xterm;
};

TEST_F(XtermPicture, SixelsShowEveryLineOnePixelWideInItsColour) {
    startViewer({"-ti", "vt340"});
    std::map<uint32_t, long> counts = shotWhenShown(sixelShade(1), "xterm-sixels.png");
    for (const MapLine& mapLine : mapLines) {
        MapLine line = scaledLine(mapLine, sixelWidth, sixelHeight);
        long length = std::max(line.x1 - line.x0, line.y1 - line.y0) + 1;
        EXPECT_EQ(counts[sixelShade(line.colour)], length) << "colour " << line.colour;
    }
    // The rows below the picture are black too, not xterm's default white, but for the last,
    // which holds the mouse's hint: the picture's top left is the first pixel of its top line.
    std::vector<uint32_t> pixels = screenPixels(server.display());
    auto top = std::find(pixels.begin(), pixels.end(), sixelShade(mapLines[0].colour));
    ASSERT_NE(top, pixels.end());
    long left = (top - pixels.begin()) % screenWidth;
    long first = (top - pixels.begin()) / screenWidth;
    long lit = 0;
    for (long y = first + sixelHeight; y < first + (rows - 1) * cellHeight; ++y) {
        for (long x = left; x < left + sixelWidth; ++x) {
            lit += pixels[static_cast<size_t>(y * screenWidth + x)] != 0x000000 ? 1 : 0;
        }
    }
    EXPECT_EQ(lit, 0) << "pixels not black in the free rows below the picture";
}

// 200 by 60 cells are 1200 pixels across, more than the 1000 by 1000 xterm draws of a sixel
// image: the picture is 1000 pixels wide, whole, every line in it.
TEST_F(XtermPicture, AWideSixelPictureStaysWithinXtermsLimit) {
    constexpr int across = 200;
    constexpr int down = 60;
    constexpr int limit = 1000;
    constexpr int width = std::min(across * cellWidth, limit);
    constexpr int height = std::min(cellHeight * (down - 1), limit) / 6 * 6;
    startViewer({"-ti", "vt340"}, across, down);
    std::map<uint32_t, long> counts =
        shotWhenShown(sixelShade(1), "xterm-sixels-wide.png", "1220x800+0+0");
    for (const MapLine& mapLine : mapLines) {
        MapLine line = scaledLine(mapLine, width, height);
        long length = std::max(line.x1 - line.x0, line.y1 - line.y0) + 1;
        EXPECT_EQ(counts[sixelShade(line.colour)], length) << "colour " << line.colour;
    }
}

// The wheel over the picture in xterm: a notch zooms (the lines grow longer), a right click
// brings the first picture back, pixel for pixel.
TEST_F(XtermPicture, TheWheelZoomsTheSixelPictureAndARightClickRestoresIt) {
    startViewer({"-ti", "vt340"});
    std::map<uint32_t, long> first = shotWhenShown(sixelShade(1), "xterm-sixels-first.png");
    std::string id = std::to_string(findWindow(server.display(), title));
    runX(server.display(), "xdotool",
         {"mousemove", "--window", id, std::to_string(sixelWidth / 2),
          std::to_string(sixelHeight / 2), "click", "4"});
    std::map<uint32_t, long> zoomed;
    EXPECT_TRUE(waitUntil([&] {
        zoomed = screenColourCounts(server.display());
        return zoomed[sixelShade(4)] > first[sixelShade(4)];
    })) << "the red line no longer";
    runX(server.display(), "import",
         {"-window", "root", "-crop", "600x400+0+0",
          std::string(XTERM_SHOT_DIR) + "/xterm-sixels-zoomed.png"});
    runX(server.display(), "xdotool", {"click", "3"});
    EXPECT_TRUE(waitUntil([&] { return screenColourCounts(server.display()) == first; }))
        << "the first picture again";
}

// xterm reports the mouse in pixels (mode 1016): a notch zooms about the pixel under the
// pointer, so a line under it stays under it, though it lies far from its cell's centre.
TEST_F(XtermPicture, TheWheelZoomsAboutThePixelUnderThePointer) {
    startViewer({"-ti", "vt340"});
    shotWhenShown(sixelShade(1), "xterm-sixels-before-pixel-zoom.png");
    std::vector<uint32_t> pixels = screenPixels(server.display());
    // Of the three lines across the middle, the one farthest from its cells' centres.
    long bestX = -1;
    long bestY = -1;
    long farthest = -1;
    uint32_t shade = 0;
    for (int colour : {4, 8, 6}) {
        auto at = std::find(pixels.begin(), pixels.end(), sixelShade(colour));
        ASSERT_NE(at, pixels.end()) << "colour " << colour;
        long y = (at - pixels.begin()) / screenWidth;
        long x = (at - pixels.begin()) % screenWidth + 100;
        long fromCentre = std::labs((y - 2) % cellHeight - cellHeight / 2);
        if (fromCentre > farthest) {
            farthest = fromCentre;
            bestX = x;
            bestY = y;
            shade = sixelShade(colour);
        }
    }
    ASSERT_GE(farthest, 4) << "every line near its cells' centres";
    runX(server.display(), "xdotool",
         {"mousemove", std::to_string(bestX), std::to_string(bestY), "click", "4"});
    EXPECT_TRUE(waitUntil([&] {
        std::vector<uint32_t> now = screenPixels(server.display());
        return now != pixels && now[static_cast<size_t>(bestY * screenWidth + bestX)] == shade;
    })) << "the line under the pointer moved";
    runX(server.display(), "import",
         {"-window", "root", "-crop", "600x400+0+0",
          std::string(XTERM_SHOT_DIR) + "/xterm-sixels-pixel-zoom.png"});
}

TEST_F(XtermPicture, BrailleWithoutSixelsInTheTerminalsColours) {
    startViewer({});
    std::map<uint32_t, long> counts = shotWhenShown(xtermShades.at(1), "xterm-braille.png");
    long lineDots = 0;
    for (const auto& [pcColour, shade] : xtermShades) {
        EXPECT_GT(counts[shade], 0) << "colour " << pcColour;
        lineDots += counts[shade];
    }
    long screen = long{screenWidth} * screenHeight;
    long black = counts[0x000000];
    long white = counts[0xFFFFFF]; // xterm's own border, and the screen beside the window
    EXPECT_EQ(lineDots + black + white, screen) << "no colour but the lines', black and white";
}

} // namespace
