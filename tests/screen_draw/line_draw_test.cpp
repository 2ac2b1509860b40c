/*
 * Draws lines given in world coordinates through the drawing functions, then reads the buffer back
 * and compares it with an ideal line worked out in doubles. The expected ends go through toPixel,
 * which repeats the window's mapping independently, and expectLineDrawn judges the pixels found
 * against them. Each test calls freshBuffer first, because it also resets the drawing state, and
 * sets the window and colour after it. Later tests clear pixels alone with resetFrameBuffer when
 * window, colour and current position must carry over.
 */
#include "case_name.h"
#include "draw_test_support.h"
#include "screen.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr int width = 640;
constexpr int height = 480;
constexpr double edge = 32000.0; // the window spans -edge..edge on both axes
// Slack in pixels for rounding: where the ideal line passes this close to the boundary between two
// pixels, either choice is accepted.
constexpr double tolerance = 1e-3;
constexpr uint8_t lineColour = 6;

struct Point {
    double x, y;
};

// The window's documented map: its low edge on pixel 0, its high edge on the last pixel.
Point toPixel(Point world, bool inverted) {
    // Scaling by width - 1 puts pixel centres on whole numbers: x = -32000 gives 0, x = 0 gives
    // 319.5 and x = 32000 gives 639. One pixel is thus about 100 units wide.
    double column = (world.x + edge) * (width - 1) / (2 * edge);
    double row = inverted ? (edge - world.y) * (height - 1) / (2 * edge)
                          : (world.y + edge) * (height - 1) / (2 * edge);
    return {column, row};
}

bool onBuffer(Point p) {
    // Pixel 0 reaches from -0.5 up to 0.5, so the buffer begins half a pixel before its first
    // centre. The upper bound is exclusive because 639.5 would round to column 640, which does not
    // exist.
    return p.x >= -0.5 && p.x < width - 0.5 && p.y >= -0.5 && p.y < height - 0.5;
}

int nearest(double v) {
    return static_cast<int>(std::floor(v + 0.5));
}

// Checks the drawing against the ideal line from p0 to p1 (pixel coordinates): along its major
// axis every row or column it crosses on the buffer holds exactly one pixel, within half a pixel
// of the line; an end on the buffer sets the pixel holding it; nothing else is drawn.
void expectLineDrawn(Point p0, Point p1) {
    bool steep = std::fabs(p1.y - p0.y) > std::fabs(p1.x - p0.x);
    auto major = [&](Point p) { return steep ? p.y : p.x; };
    auto minor = [&](Point p) { return steep ? p.x : p.y; };
    // The major difference is zero only when both differences are, since the larger one is major.
    // The line is then a point, and slope 0 avoids 0 / 0.
    double slope = major(p1) == major(p0) ? 0.0 : (minor(p1) - minor(p0)) / (major(p1) - major(p0));
    // Measured from the end nearer the buffer, so far ends lose no precision.
    Point anchor =
        std::fmax(std::fabs(p0.x), std::fabs(p0.y)) <= std::fmax(std::fabs(p1.x), std::fabs(p1.y))
            ? p0
            : p1;
    auto lineAt = [&](double a) { return minor(anchor) + (a - major(anchor)) * slope; };
    double low = std::fmin(major(p0), major(p1)), high = std::fmax(major(p0), major(p1));
    int majorSize = steep ? height : width, minorSize = steep ? width : height;

    std::vector<PixelAt> ends;
    for (Point end : {p0, p1}) {
        if (onBuffer(end)) {
            ends.push_back({nearest(end.x), nearest(end.y), lineColour});
        }
    }
    // Counts pixels per column, or per row for a steep line, so that gaps and doubled pixels both
    // show up below.
    std::vector<int> perLine(static_cast<size_t>(majorSize), 0);
    for (const PixelAt& p : drawnPixels()) {
        EXPECT_EQ(p.colour, lineColour) << p.x << ", " << p.y;
        double a = steep ? p.y : p.x, b = steep ? p.x : p.y;
        ++perLine[static_cast<size_t>(a)];
        // An end pixel is rounded from the end itself, not from the line at the pixel's centre, so
        // it may lie further off. On a slope of 1, an end at (10.4, 10.5) sets (10, 11), while the
        // line at column 10 is at 10.1. It has already been counted in perLine.
        if (std::find(ends.begin(), ends.end(), p) != ends.end()) {
            continue;
        }
        EXPECT_TRUE(a >= low - 0.5 - tolerance && a <= high + 0.5 + tolerance)
            << "beyond the ends: " << p.x << ", " << p.y;
        EXPECT_LE(std::fabs(b - lineAt(a)), 0.5 + tolerance)
            << "off the line: " << p.x << ", " << p.y << " line at " << lineAt(a);
    }
    for (int a = 0; a < majorSize; ++a) {
        double b = lineAt(a);
        // A pixel is demanded only where the answer is certain. Columns within half a pixel of an
        // end are left to the check of the ends, and a line at -0.4995, almost on the buffer's
        // border, may be drawn or not.
        bool crossed = a > low + 0.5 && a < high - 0.5 && b > -0.5 + tolerance &&
                       b < minorSize - 0.5 - tolerance;
        if (crossed) {
            EXPECT_EQ(perLine[static_cast<size_t>(a)], 1) << (steep ? "row " : "column ") << a;
        } else {
            EXPECT_LE(perLine[static_cast<size_t>(a)], 1) << (steep ? "row " : "column ") << a;
        }
    }
    for (const PixelAt& end : ends) {
        EXPECT_EQ(pixelAt(end.x, end.y), lineColour) << "end " << end.x << ", " << end.y;
    }
}

struct LineCase {
    const char* name;
    Point from, to;
};

void PrintTo(const LineCase& line, std::ostream* os) {
    *os << line.name;
}

// The window stops at 32000, so an end at 32768 lies only about 8 columns outside, while the far
// ends test clipping at magnitudes where doubles no longer resolve single pixels.
constexpr LineCase visibleLines[] = {
    {"shallow, ends just past the 16-bit range", {-32768, -20000}, {32767, 15000}},
    {"steep, ends just past the 16-bit range", {-3000, -32768}, {5000, 32767}},
    {"reversed direction", {30000, 31000}, {-32768, -31000}},
    {"ends a billion away", {-1e9, -3e8}, {1e9, 4e8}},
    {"one end inside, the other past doubles' integers", {100, 200}, {1e300, 3e299}},
    {"far start past doubles' integers, end inside", {-1e300, 3e299}, {100, 200}},
    {"one end inside, the other ten million away", {0, 0}, {-1e7, 2.5e6}},
    {"both ends inside", {-20000.3, 1000.7}, {25000.2, -3000.1}},
    {"short, inside", {1000.4, 1000.2}, {1900.7, 1300.9}},
    {"through two corners", {-40000, -40000}, {40000, 40000}},
    {"vertical", {1234, -1e6}, {1234, 1e6}},
    {"horizontal", {-1e6, -777}, {1e6, -777}},
    {"grazing a corner", {-32050, -31000}, {-31000, -32050}},
};

class VisibleLine : public DrawTest,
                    public ::testing::WithParamInterface<std::tuple<LineCase, bool>> {};

TEST_P(VisibleLine, DrawsExactlyItsClippedPart) {
    auto [line, inverted] = GetParam();
    freshBuffer(width, height);
    setWorldWindow(inverted ? 1 : 0, -edge, -edge, edge, edge);
    setColour(lineColour);
    moveToWorld(line.from.x, line.from.y);
    lineToWorld(line.to.x, line.to.y);
    expectLineDrawn(toPixel(line.from, inverted), toPixel(line.to, inverted));
}

// Each line runs with both directions of the y axis. The suffix keeps the two names apart, as
// gtest requires unique names within a suite.
INSTANTIATE_TEST_SUITE_P(Lines, VisibleLine,
                         ::testing::Combine(::testing::ValuesIn(visibleLines), ::testing::Bool()),
                         [](const auto& param) {
                             std::string name = std::get<0>(param.param).name;
                             name += std::get<1>(param.param) ? " inverted" : "";
                             return caseName(name);
                         });

TEST_F(DrawTest, LinesWhollyOutsideDrawNothing) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // Being outside means more than half a pixel out: y = 32200 maps to row -1.5, whereas 32050
    // would still round to row 0. The line past a corner has a bounding box that overlaps the
    // window, so comparing boxes alone cannot reject it.
    const LineCase outside[] = {
        {"above", {-32768, 32200}, {32767, 32767}},
        {"left", {-32768, -32768}, {-32100, 32767}},
        {"right, far", {1e9, -1e9}, {2e9, 1e9}},
        {"below, huge", {-1e300, -1e300}, {1e300, -1e300}},
        {"past a corner", {-40000, 30000}, {-30000, 40000}},
        {"beyond doubles", {-inf, 0}, {inf, 0}},
        {"not a number", {nan, 0}, {0, 0}},
    };
    freshBuffer(width, height);
    setWorldWindow(1, -edge, -edge, edge, edge);
    // The buffer is not cleared between lines, so a stray pixel also fails the lines after it; the
    // first name reported is the culprit.
    for (const LineCase& line : outside) {
        moveToWorld(line.from.x, line.from.y);
        lineToWorld(line.to.x, line.to.y);
        EXPECT_EQ(drawnPixels(), std::vector<PixelAt>{}) << line.name;
    }
}

// The end of a line is the next line's start even when it lies off the buffer.
TEST_F(DrawTest, LineEndBecomesCurrentWhenClippedAway) {
    freshBuffer(width, height);
    setWorldWindow(0, -edge, -edge, edge, edge);
    setColour(lineColour);
    moveToWorld(0, 0);
    lineToWorld(-40000, 0);
    // Removes the first line's pixels but keeps the current position. The next line must start at
    // (-40000, 0), not at the point where the first was cut off at the window's edge, or its slope
    // would differ.
    resetFrameBuffer(width, height);
    lineToWorld(0, -40000);
    expectLineDrawn(toPixel({-40000, 0}, false), toPixel({0, -40000}, false));
}

// Lines along the window's edges draw the buffer's outermost rows and columns, and only those.
TEST_F(DrawTest, WindowBorderIsBufferBorder) {
    for (int16_t inverted : {int16_t{0}, int16_t{1}}) {
        freshBuffer(width, height);
        setWorldWindow(inverted, -edge, -edge, edge, edge);
        setColour(lineColour);
        moveToWorld(-edge, -edge);
        lineToWorld(edge, -edge);
        lineToWorld(edge, edge);
        lineToWorld(-edge, edge);
        lineToWorld(-edge, -edge);
        std::vector<PixelAt> drawn = drawnPixels();
        // The four corners each belong to two sides but are listed once, giving 2 * 640 + 2 * 480
        // - 4 = 2236. Together with the position check below, this count proves that the border
        // has no gaps.
        EXPECT_EQ(drawn.size(), size_t{2 * width + 2 * height - 4});
        for (const PixelAt& p : drawn) {
            EXPECT_TRUE(p.x == 0 || p.y == 0 || p.x == width - 1 || p.y == height - 1)
                << p.x << ", " << p.y;
        }
    }
}

// A line of no length is the point, and a line's inside ends are where points would be.
TEST_F(DrawTest, LineEndsMatchPlottedPoints) {
    freshBuffer(width, height);
    setWorldWindow(1, -edge, -edge, edge, edge);
    setColour(lineColour);
    moveToWorld(1234.5, -987.25);
    lineToWorld(1234.5, -987.25);
    std::vector<PixelAt> line = drawnPixels();
    resetFrameBuffer(width, height);
    plotWorldPoint(1234.5, -987.25);
    EXPECT_EQ(line, drawnPixels());
    // Without this, two empty pictures would pass as equal.
    ASSERT_EQ(line.size(), 1u);

    // These ends map to about (269.55, 187.05) and (279.55, 190.83), so the expected pixels are
    // (270, 187) and (280, 191). Truncating instead of rounding would miss both.
    const Point a = {-5003.3, 7007.7}, b = {-4001.6, 6502.5};
    resetFrameBuffer(width, height);
    moveToWorld(a.x, a.y);
    lineToWorld(b.x, b.y);
    std::vector<PixelAt> drawn = drawnPixels();
    for (Point end : {a, b}) {
        Point p = toPixel(end, true);
        PixelAt expected = {nearest(p.x), nearest(p.y), lineColour};
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), expected), drawn.end());
    }
}

// With no pixels there is no valid index at all, so both the clipped line and the point must
// return without writing, even though the window itself is valid.
TEST_F(DrawTest, EmptyBufferDrawsNothing) {
    freshBuffer(0, 0);
    setWorldWindow(1, -edge, -edge, edge, edge);
    moveToWorld(-1e9, -1e9);
    lineToWorld(1e9, 1e9);
    plotWorldPoint(0, 0);
    EXPECT_TRUE(frameBuffer().pixels.empty());
}

} // namespace
