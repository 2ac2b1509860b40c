// The graphics window on an X server of the test's own: it appears with the program's name,
// holds the picture, scales it when resized, zooms and moves a picture it can draw afresh with
// the mouse, ends the key wait on a key or on a close request, and is gone after the switch
// back to text.

#include "temp_dir.h"
#include "tmux_session.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr uint32_t blue = 0x0000AA;
constexpr uint32_t red = 0xAA0000;
constexpr uint32_t green = 0x00AA00;
constexpr uint32_t cyan = 0x00AAAA;
const std::string title = "screen_probe";
constexpr int displayWidth = 1280;
constexpr int displayHeight = 1024;

// The probe opens graphics, draws the test picture and waits for keys on the window alone
// (its standard input is an open empty pipe); it reports each step in marker files.
class WindowTest : public ::testing::Test {
  protected:
    void startProbe(int screenWidth, int screenHeight, const std::vector<std::string>& keyOps,
                    const std::vector<std::string>& pictureOps = {"picture"}) {
        if (!server.start(screenWidth, screenHeight)) {
            GTEST_SKIP() << "Xvfb is not available";
        }
        std::vector<std::string> ops = {"hold-stdin", "mode:-2", "surface"};
        ops.insert(ops.end(), pictureOps.begin(), pictureOps.end());
        ops.push_back("note:" + dir.file("ready"));
        ops.insert(ops.end(), keyOps.begin(), keyOps.end());
        ops.insert(ops.end(), {"mode:-1", "surface", "note:" + dir.file("closed"),
                               "waitfile:" + dir.file("finish")});
        // There is no session bus here; naming a missing one keeps the bus library from trying
        // to start one for the X display.
        Environment env = {{"DISPLAY", server.display()},
                           {"WAYLAND_DISPLAY", std::nullopt},
                           {"SDL_VIDEODRIVER", std::nullopt},
                           {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir.file("no-bus")}};
        ASSERT_TRUE(program.start(SCREEN_PROBE, ops, env, dir.file("out")));
        ASSERT_TRUE(waitForFile(dir.file("ready"))) << fileText(dir.file("out"));
        window = findWindowOfClass(server.display(), title);
        ASSERT_NE(window, 0u) << fileText(dir.file("out"));
    }

    // Waits until the screen shows about the expected number of blue pixels.
    std::map<uint32_t, long> waitForBlue(long expected) {
        std::map<uint32_t, long> counts;
        for (int attempt = 0; attempt < 100; ++attempt) {
            counts = screenColourCounts(server.display());
            if (counts[blue] > expected * 9 / 10 && counts[blue] < expected * 11 / 10) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return counts;
    }

    void typeKey(const std::string& key) {
        std::string id = std::to_string(window);
        runX(server.display(), "xdotool", {"mousemove", "--window", id, "20", "20"});
        runX(server.display(), "xdotool", {"windowfocus", "--sync", id});
        runX(server.display(), "xdotool", {"key", key});
    }

    // Lets the probe end and returns its output.
    std::string finish() {
        EXPECT_TRUE(waitForFile(dir.file("closed"))) << fileText(dir.file("out"));
        unsigned long left = findWindowOfClass(server.display(), title);
        writeFileBytes(dir.file("finish"), {});
        EXPECT_EQ(program.wait(20), 0);
        EXPECT_EQ(left, 0u) << "the window is still there after the switch back to text";
        return fileText(dir.file("out"));
    }

    // Moves the pointer to (x, y) of the window, then runs the xdotool commands there.
    void mouse(int x, int y, const std::vector<std::string>& commands) {
        std::vector<std::string> args = {"mousemove", "--window", std::to_string(window),
                                         std::to_string(x), std::to_string(y)};
        args.insert(args.end(), commands.begin(), commands.end());
        runX(server.display(), "xdotool", args);
    }

    std::vector<uint32_t> screenAfter(const std::vector<uint32_t>& before) {
        return ::screenAfter(server.display(), before);
    }

    TempDir dir;
    XServer server;
    BackgroundProgram program;
    unsigned long window = 0;
};

TEST_F(WindowTest, ShowsThePictureAndEndsTheWaitOnAKey) {
    startProbe(1280, 1024, {"waitkey"});
    // The picture's top half is blue and its bottom left quarter red, inside a one-pixel frame.
    std::map<uint32_t, long> counts = waitForBlue(1022L * 383);
    EXPECT_NEAR(static_cast<double>(counts[blue]), 1022L * 383, 2000);
    EXPECT_NEAR(static_cast<double>(counts[red]), 511L * 383, 2000);
    typeKey("x");
    EXPECT_EQ(finish(), "surface=window 1024x768\nkey=120\nsurface=none 1024x768\n");
}

// The blue half inside the frame, for a picture drawn at that size.
long blueInside(int width, int height) {
    return static_cast<long>(width - 2) * (height / 2 - 1);
}

// With the picture as its redraw step the window draws it afresh at each new size, smaller and
// larger: the green frame stays one pixel wide, nothing is scaled.
TEST_F(WindowTest, ResizingDrawsThePictureAfreshAtTheNewSize) {
    startProbe(1280, 1024, {"waitkey"}, {"picture", "redraw"});
    waitForBlue(blueInside(1024, 768));
    for (auto [width, height] : {std::pair{512, 384}, std::pair{1100, 880}}) {
        runX(server.display(), "xdotool",
             {"windowsize", std::to_string(window), std::to_string(width), std::to_string(height)});
        std::map<uint32_t, long> counts = waitForBlue(blueInside(width, height));
        EXPECT_EQ(counts[blue], blueInside(width, height)) << width << "x" << height;
        EXPECT_EQ(counts[green], 2L * (width + height) - 4) << width << "x" << height;
    }
    typeKey("q");
    EXPECT_EQ(finish(), "surface=window 1024x768\nkey=113\nsurface=none 1100x880\n");
}

// Without a redraw step the picture drawn is scaled into the resized window.
TEST_F(WindowTest, ResizingScalesThePicture) {
    startProbe(1280, 1024, {"waitkey"});
    waitForBlue(1022L * 383);
    runX(server.display(), "xdotool", {"windowsize", std::to_string(window), "512", "384"});
    std::map<uint32_t, long> counts = waitForBlue(511L * 191);
    EXPECT_NEAR(static_cast<double>(counts[blue]), 511L * 191, 511L * 191 / 10);
    EXPECT_NEAR(static_cast<double>(counts[red]), 255L * 191, 255L * 191 / 10);
    typeKey("q");
    EXPECT_EQ(finish(), "surface=window 1024x768\nkey=113\nsurface=none 1024x768\n");
}

TEST_F(WindowTest, WindowShrinksToFitASmallDisplay) {
    startProbe(800, 600, {"waitkey"});
    std::string geometry =
        runX(server.display(), "xdotool", {"getwindowgeometry", std::to_string(window)});
    typeKey("x");
    std::string out = finish();
    int width = 0;
    int height = 0;
    ASSERT_EQ(sscanf(out.c_str(), "surface=window %dx%d", &width, &height), 2) << out;
    EXPECT_LE(width, 800);
    EXPECT_LE(height, 600);
    EXPECT_NEAR(width * 3, height * 4, 8) << "keeps the 4:3 shape";
    EXPECT_NE(geometry.find(std::to_string(width) + "x" + std::to_string(height)),
              std::string::npos)
        << "the frame buffer has the window's size: " << geometry;
}

TEST_F(WindowTest, KeysGiveTheirCharacterCodes) {
    startProbe(1280, 1024, {"key", "key", "key", "key", "key", "key"});
    waitForBlue(1022L * 383);
    for (const char* key : {"a", "shift+a", "Return", "Escape", "Up", "ctrl+c"}) {
        typeKey(key);
    }
    EXPECT_EQ(finish(), "surface=window 1024x768\n"
                        "key=97\nkey=65\nkey=13\nkey=27\nkey=0\nkey=3\n"
                        "surface=none 1024x768\n");
}

TEST_F(WindowTest, ClosingTheWindowCountsAsAKey) {
    startProbe(1280, 1024, {"waitkey"});
    waitForBlue(1022L * 383);
    ASSERT_TRUE(requestWindowClose(server.display(), window));
    EXPECT_EQ(finish(), "surface=window 1024x768\nkey=27\nsurface=none 1024x768\n");
}

// The first root window column of the colour in a row, or the first row in a column; -1 if none.
int columnOf(const std::vector<uint32_t>& screen, int row, uint32_t colour) {
    for (int x = 0; x < displayWidth && !screen.empty(); ++x) {
        if (screen[static_cast<size_t>(row * displayWidth + x)] == colour) {
            return x;
        }
    }
    return -1;
}

int rowOf(const std::vector<uint32_t>& screen, int column, uint32_t colour) {
    for (int y = 0; y < displayHeight && !screen.empty(); ++y) {
        if (screen[static_cast<size_t>(y * displayWidth + column)] == colour) {
            return y;
        }
    }
    return -1;
}

// A row and a column of the root window that cross the probe's lines inside the window and
// meet none of them: green, cyan and red stand at window columns 300, 302 and 700, blue at
// window row 400; the pointer works at (300, 400), on the green line's world point.
constexpr int acrossRow = displayHeight / 2 - 60;
constexpr int downColumn = displayWidth / 2 + 60;

// A wheel notch over the green line leaves it under the pointer and moves the red line away
// from it by the zoom factor; a drag moves the picture with the pointer; a right click and a
// middle click each bring back the first picture pixel for pixel; a key still ends the wait.
TEST_F(WindowTest, WheelZoomsAboutThePointerDragMovesAClickRestores) {
    startProbe(displayWidth, displayHeight, {"waitkey"}, {"lines"});
    std::vector<uint32_t> first = screenAfter({});
    int green0 = columnOf(first, acrossRow, green);
    ASSERT_GE(green0, 0);
    EXPECT_EQ(columnOf(first, acrossRow, red) - green0, 400);

    mouse(300, 400, {"click", "4"});
    std::vector<uint32_t> zoomed = screenAfter(first);
    EXPECT_NEAR(columnOf(zoomed, acrossRow, green), green0, 1) << "the point under the pointer";
    EXPECT_NEAR(columnOf(zoomed, acrossRow, red) - green0, 400 * 1.25, 1);
    int blue0 = rowOf(zoomed, downColumn, blue);

    mouse(300, 400, {"mousedown", "1"});
    mouse(350, 425, {});
    mouse(400, 450, {"mouseup", "1"});
    std::vector<uint32_t> dragged = screenAfter(zoomed);
    EXPECT_NEAR(columnOf(dragged, acrossRow, green), green0 + 100, 1);
    EXPECT_NEAR(columnOf(dragged, acrossRow, red) - green0, 500 + 100, 1);
    EXPECT_NEAR(rowOf(dragged, downColumn, blue), blue0 + 50, 1);

    mouse(600, 300, {"click", "3"});
    EXPECT_TRUE(screenAfter(dragged) == first) << "the right button";
    mouse(300, 400, {"click", "4"});
    std::vector<uint32_t> again = screenAfter(first);
    EXPECT_FALSE(again == first);
    mouse(300, 400, {"click", "2"});
    EXPECT_TRUE(screenAfter(again) == first) << "the middle button";

    typeKey("x");
    EXPECT_EQ(finish(), "surface=window 1024x768\nkey=120\nsurface=none 1024x768\n");
}

// The wheel zooms in no further than 64 world units across the window: the cyan line two units
// right of the pointer stops at 2 * 1023 / 64 pixels from it, the red line is out of sight.
TEST_F(WindowTest, ZoomStopsAtSixtyFourUnitsAcross) {
    startProbe(displayWidth, displayHeight, {"waitkey"}, {"lines"});
    std::vector<uint32_t> first = screenAfter({});
    int green0 = columnOf(first, acrossRow, green);
    mouse(300, 400, {"click", "--repeat", "40", "--delay", "5", "4"});
    std::vector<uint32_t> deepest = screenAfter(first);
    EXPECT_NEAR(columnOf(deepest, acrossRow, green), green0, 1);
    EXPECT_NEAR(columnOf(deepest, acrossRow, cyan) - green0, 2 * 1023.0 / 64, 1);
    EXPECT_EQ(columnOf(deepest, acrossRow, red), -1);
    typeKey("q");
    EXPECT_EQ(finish(), "surface=window 1024x768\nkey=113\nsurface=none 1024x768\n");
}

// A named picture that can be redrawn tells in the title what works; without a name the title
// is the program's.
TEST_F(WindowTest, TitleNamesThePictureAndTheMouse) {
    startProbe(displayWidth, displayHeight, {"waitkey"}, {"title:E1M1", "lines"});
    std::string expected =
        "screen_probe E1M1 \xE2\x80\x94 any key goes on; wheel zooms, drag moves";
    std::string shown;
    for (int attempt = 0; attempt < 100 && shown != expected; ++attempt) {
        shown = windowTitle(server.display(), window);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(shown, expected);
    typeKey("x");
    finish();
}

} // namespace
