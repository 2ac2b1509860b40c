#include "in_process_viewer.h"

#include "lump_locator.h"
#include "map_drawing.h"
#include "png_file.h"
#include "screen.h"
#include "viewer_startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

const std::string freedoom = "/usr/share/games/doom/freedoom1.wad";

// Whether any pixel in the rectangle from (x0, y0) to (x1, y1), both included, is drawn.
bool drawnIn(int x0, int y0, int x1, int y1) {
    const FrameBuffer& b = frameBuffer();
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (b.pixels[static_cast<size_t>(y * b.width + x)] != 0) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// E1M1 as the viewer draws it, written to levplot-E1M1.png in the test build folder. The colours
// expected were worked out from the file's linedef flags, specials and things by a one-off
// script: lines 1, 4, 6, 7, 8, things 3, 4, 10, 15, and an "E" label (special 11).
TEST(FreedoomPicture, E1M1FillsTheScreenInItsColours) {
    if (!std::filesystem::exists(freedoom)) {
        GTEST_SKIP() << freedoom << " is not installed (package freedoom)";
    }
    ASSERT_TRUE(prepareInProcessViewer());
    FILE* stream = std::fopen(freedoom.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    bool indexed = false;
    captureStdout([&] { indexed = loadWadMenu(stream) == WadMenu::episodes; });
    ASSERT_TRUE(indexed);
    std::string printed = captureStdout([] {
        locateLevelLumps(1, 1);
        if (loadVertices()) {
            mapPictureBox = mapBoundingBox();
            setVideoMode(bestGraphicsMode);
            drawMapPicture();
            freeVertices();
        }
    });
    resetViewerState();
    EXPECT_EQ(printed.find("Can't"), std::string::npos) << printed;
    ASSERT_EQ(frameBuffer().width, 640);
    ASSERT_EQ(frameBuffer().height, 480);
    EXPECT_TRUE(
        writeFramePng(std::string(LEVPLOT_PICTURE_DIR) + "/levplot-E1M1.png", frameBuffer()));

    std::set<int> colours(frameBuffer().pixels.begin(), frameBuffer().pixels.end());
    EXPECT_EQ(colours, (std::set<int>{0, 1, 3, 4, 6, 7, 8, 10, 15}));
    // The box of the used vertices is the whole screen.
    EXPECT_TRUE(drawnIn(0, 0, 0, 479));
    EXPECT_TRUE(drawnIn(639, 0, 639, 479));
    EXPECT_TRUE(drawnIn(0, 0, 639, 0));
    EXPECT_TRUE(drawnIn(0, 479, 639, 479));
}
