#include "case_name.h"
#include "draw_test_support.h"
#include "screen.h"
#include "world_window.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr int width = 40;
constexpr int height = 30;
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct WindowCase {
    const char* name;
    int16_t invertY;
    double x1, y1, x2, y2; // as passed, pairs in either order
};

constexpr WindowCase windowCases[] = {
    {"plain", 0, 0.0, 0.0, 100.0, 50.0},
    {"plain reversed pairs", 0, 100.0, 50.0, 0.0, 0.0},
    {"inverted", 1, -10.0, -5.0, 10.0, 5.0},
    {"inverted as a map calls it", 1, -120.0, 900.0, 3000.0, -64.0},
    {"no linedefs", 1, 32000.0, -32000.0, -32000.0, 32000.0},
    {"tiny", 0, 0.25, 0.5, 0.5, 0.75},
    {"huge", 1, -1e200, -1e200, 1e200, 1e200},
};

class WindowCorners : public DrawTest, public ::testing::WithParamInterface<WindowCase> {};

// Each world corner lands on the buffer corner it names, and nothing else is drawn.
TEST_P(WindowCorners, CornersLandOnBufferCorners) {
    const WindowCase& c = GetParam();
    freshBuffer(width, height);
    setWorldWindow(c.invertY, c.x1, c.y1, c.x2, c.y2);
    double lowX = std::fmin(c.x1, c.x2), highX = std::fmax(c.x1, c.x2);
    double lowY = std::fmin(c.y1, c.y2), highY = std::fmax(c.y1, c.y2);
    int lowYRow = c.invertY != 0 ? height - 1 : 0;
    int highYRow = c.invertY != 0 ? 0 : height - 1;
    struct Corner {
        double x, y;
        int column, row;
        int16_t colour;
    };
    Corner corners[] = {{lowX, lowY, 0, lowYRow, 1},
                        {highX, lowY, width - 1, lowYRow, 2},
                        {lowX, highY, 0, highYRow, 3},
                        {highX, highY, width - 1, highYRow, 4}};
    std::vector<PixelAt> expected;
    for (const Corner& corner : corners) {
        setColour(corner.colour);
        plotWorldPoint(corner.x, corner.y);
        expected.push_back({corner.column, corner.row, static_cast<uint8_t>(corner.colour)});
    }
    std::sort(expected.begin(), expected.end(), [](const PixelAt& a, const PixelAt& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    EXPECT_EQ(drawnPixels(), expected);

    // The map is linear in between: the centre of the window is the centre of the buffer.
    PixelPoint centre = worldToPixel(lowX / 2 + highX / 2, lowY / 2 + highY / 2);
    EXPECT_NEAR(centre.x, (width - 1) / 2.0, 1e-9);
    EXPECT_NEAR(centre.y, (height - 1) / 2.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowCorners, ::testing::ValuesIn(windowCases),
                         [](const auto& param) { return caseName(param.param.name); });

// The axes scale on their own: a window twice as wide as tall still fills the buffer.
TEST_F(DrawTest, AxesScaleIndependently) {
    freshBuffer(width, height);
    setWorldWindow(0, 0.0, 0.0, 390.0, 29.0);
    EXPECT_NEAR(worldToPixel(39.0, 0.0).x, 3.9, 1e-12);
    EXPECT_NEAR(worldToPixel(0.0, 10.0).y, 10.0, 1e-12);
}

TEST_F(DrawTest, RefusedWindowChangesNothing) {
    freshBuffer(width, height);
    setWorldWindow(1, -100.0, -50.0, 100.0, 50.0);
    PixelPoint before = worldToPixel(30.0, 20.0);
    const double refused[][4] = {
        {5.0, -50.0, 5.0, 50.0},      {-100.0, 7.0, 100.0, 7.0},   {3.0, 3.0, 3.0, 3.0},
        {nan, -50.0, 100.0, 50.0},    {-100.0, -50.0, 100.0, nan}, {-inf, -50.0, 100.0, 50.0},
        {-1e308, -50.0, 1e308, 50.0}, // the span itself is beyond the range of doubles
    };
    for (const auto& w : refused) {
        setWorldWindow(0, w[0], w[1], w[2], w[3]);
        PixelPoint after = worldToPixel(30.0, 20.0);
        EXPECT_EQ(after.x, before.x) << w[0] << " " << w[1] << " " << w[2] << " " << w[3];
        EXPECT_EQ(after.y, before.y) << w[0] << " " << w[1] << " " << w[2] << " " << w[3];
    }
}

// Before any window, world coordinates are pixel coordinates with y downwards.
TEST_F(DrawTest, NoWindowMeansPixelCoordinates) {
    freshBuffer(width, height);
    plotWorldPoint(3.0, 4.0);
    plotWorldPoint(width - 1.0, height - 1.0);
    EXPECT_EQ(drawnPixels(), (std::vector<PixelAt>{{3, 4, 15}, {width - 1, height - 1, 15}}));
}

// The map follows the buffer's size when drawing, not when the window was set.
TEST_F(DrawTest, WindowFollowsBufferSize) {
    freshBuffer(width, height);
    setWorldWindow(1, 0.0, 0.0, 1.0, 1.0);
    resetFrameBuffer(7, 5);
    plotWorldPoint(1.0, 0.0);
    EXPECT_EQ(drawnPixels(), (std::vector<PixelAt>{{6, 4, 15}}));
}

// Each pixel holds the points within half a pixel of its centre.
TEST_F(DrawTest, PointsRoundToNearestPixel) {
    freshBuffer(width, height);
    const struct {
        double x, y;
        int column, row;
    } points[] = {{-0.5, -0.5, 0, 0},
                  {0.49, 0.2, 0, 0},
                  {0.5, 0.5, 1, 1},
                  {width - 0.51, 3.0, width - 1, 3},
                  {2.7, height - 0.6, 3, height - 1}};
    for (const auto& p : points) {
        resetFrameBuffer(width, height);
        plotWorldPoint(p.x, p.y);
        EXPECT_EQ(drawnPixels(), (std::vector<PixelAt>{{p.column, p.row, 15}}))
            << p.x << ", " << p.y;
    }
}

TEST_F(DrawTest, PointsOffTheBufferLeaveNothing) {
    freshBuffer(width, height);
    const double points[][2] = {{-0.51, 5.0},        {width - 0.5, 5.0}, {5.0, -0.51},
                                {5.0, height - 0.5}, {-40000.0, 0.0},    {1e300, 1e300},
                                {-1e300, 5.0},       {inf, 5.0},         {5.0, -inf},
                                {nan, 5.0},          {5.0, nan}};
    for (const auto& p : points) {
        plotWorldPoint(p[0], p[1]);
    }
    setWorldWindow(1, -32000.0, -32000.0, 32000.0, 32000.0);
    // Half a pixel here is 821 world units across and 1103 down.
    plotWorldPoint(32830.0, 0.0);
    plotWorldPoint(0.0, -33110.0);
    plotWorldPoint(-4e9, 4e9);
    EXPECT_EQ(drawnPixels(), std::vector<PixelAt>{});
}

// Colours keep their low four bits, as on a 16-colour display.
TEST_F(DrawTest, ColoursKeepLowFourBits) {
    freshBuffer(width, height);
    const struct {
        int16_t given;
        uint8_t drawn;
    } colours[] = {{0, 0},  {1, 1},   {5, 5},   {10, 10},     {15, 15},    {16, 0},
                   {17, 1}, {-1, 15}, {-16, 0}, {0x7FFF, 15}, {-0x8000, 0}};
    int x = 0;
    for (const auto& c : colours) {
        setColour(c.given);
        plotWorldPoint(static_cast<double>(x), 0.0);
        EXPECT_EQ(pixelAt(x, 0), c.drawn) << c.given;
        ++x;
    }
}

// The zoom view: the world point under the zoom's pixel stays there, the picture shrinks to
// no less than smallestViewSpan across, a move never takes the buffer's centre off the window,
// and zooming out past the whole window is exactly the unzoomed mapping again.
TEST_F(DrawTest, ViewZoomsAboutAPixelWithinItsLimits) {
    freshBuffer(width, height);
    resetView();
    setWorldWindow(1, 0, 0, 1000, 750);
    auto across = [] { return pixelToWorld(width - 1, 0).x - pixelToWorld(0, 0).x; };
    PixelPoint under = pixelToWorld(10, 20);
    EXPECT_TRUE(zoomView(10, 20, 1.25));
    EXPECT_NEAR(pixelToWorld(10, 20).x, under.x, 1e-9);
    EXPECT_NEAR(pixelToWorld(10, 20).y, under.y, 1e-9);
    EXPECT_NEAR(across(), 1000 / 1.25, 1e-9);
    setWorldWindow(1, 0, 0, 1000, 750);
    EXPECT_NEAR(across(), 1000 / 1.25, 1e-9) << "the view outlasts the program's window";

    EXPECT_TRUE(zoomView(10, 20, 1e9));
    EXPECT_NEAR(across(), smallestViewSpan, 1e-9);
    EXPECT_FALSE(zoomView(10, 20, 1.25)) << "no deeper";

    EXPECT_TRUE(moveView(1e9, -1e9));
    PixelPoint centre = pixelToWorld((width - 1) / 2.0, (height - 1) / 2.0);
    EXPECT_GE(centre.x, 0);
    EXPECT_LE(centre.x, 1000);
    EXPECT_GE(centre.y, 0);
    EXPECT_LE(centre.y, 750);

    EXPECT_TRUE(zoomView(0, 0, 1e-9));
    EXPECT_TRUE(viewIsWhole());
    EXPECT_EQ(worldToPixel(1000, 0).x, width - 1);
    EXPECT_EQ(worldToPixel(1000, 0).y, height - 1);
    EXPECT_EQ(worldToPixel(0, 750).x, 0);
    EXPECT_EQ(worldToPixel(0, 750).y, 0);
}

} // namespace
