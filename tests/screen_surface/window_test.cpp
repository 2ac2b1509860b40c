// The graphics window on an X server of the test's own: it appears with the program's name,
// holds the picture, scales it when resized, ends the key wait on a key or on a close request,
// and is gone after the switch back to text.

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
const std::string title = "screen_probe";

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
        window = findWindow(server.display(), title);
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
        unsigned long left = findWindow(server.display(), title);
        writeFileBytes(dir.file("finish"), {});
        EXPECT_EQ(program.wait(20), 0);
        EXPECT_EQ(left, 0u) << "the window is still there after the switch back to text";
        return fileText(dir.file("out"));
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

} // namespace
