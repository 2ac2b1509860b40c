#include "case_name.h"
#include "pixel_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iomanip>
#include <random>
#include <vector>

// Lines whose ends lie on the buffer are stepped in integers; each pixel must be the one the
// straightforward double rasteriser below picks: per column (or row, when steep) the pixel
// nearest the line, both ends included.

namespace {

constexpr uint8_t lineColour = 9;

struct Line {
    double x0, y0, x1, y1;
};

int nearest(double p) {
    return static_cast<int>(p + 0.5);
}

// The pixels of a line on the buffer by plain double arithmetic, as indices.
std::vector<size_t> referencePixels(const FrameBuffer& buffer, const Line& l) {
    double dx = l.x1 - l.x0, dy = l.y1 - l.y0;
    bool steep = std::fabs(dy) > std::fabs(dx);
    double slope = steep ? dx / dy : (dx == 0.0 ? 0.0 : dy / dx);
    double a0 = steep ? l.y0 : l.x0, b0 = steep ? l.x0 : l.y0;
    double a1 = steep ? l.y1 : l.x1, b1 = steep ? l.x1 : l.y1;
    int first = nearest(a0), last = nearest(a1);
    std::vector<size_t> pixels;
    auto put = [&](int a, int b) {
        int x = steep ? b : a, y = steep ? a : b;
        pixels.push_back(static_cast<size_t>(y) * static_cast<size_t>(buffer.width) +
                         static_cast<size_t>(x));
    };
    put(first, nearest(b0));
    int step = first < last ? 1 : -1;
    for (int a = first + step; first != last && a != last; a += step) {
        put(a, nearest(b0 + (a - a0) * slope));
    }
    put(last, nearest(b1));
    return pixels;
}

// Draws the line on the blank buffer and checks it set the reference pixels, which it clears
// again; whether it set nothing else is for blankAgain.
bool setsReferencePixels(FrameBuffer& buffer, const Line& l) {
    drawPixelLineOn(buffer, l.x0, l.y0, l.x1, l.y1, lineColour);
    std::vector<size_t> expected = referencePixels(buffer, l);
    bool same = std::all_of(expected.begin(), expected.end(),
                            [&](size_t i) { return buffer.pixels[i] == lineColour; });
    for (size_t i : expected) {
        buffer.pixels[i] = 0;
    }
    return same;
}

bool blankAgain(const FrameBuffer& buffer) {
    return std::all_of(buffer.pixels.begin(), buffer.pixels.end(),
                       [](uint8_t pixel) { return pixel == 0; });
}

bool drawsAsReference(FrameBuffer& buffer, const Line& l) {
    return setsReferencePixels(buffer, l) && blankAgain(buffer);
}

FrameBuffer blankBuffer(int width, int height) {
    FrameBuffer buffer;
    buffer.width = width;
    buffer.height = height;
    buffer.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return buffer;
}

struct TrickyLine {
    const char* name;
    int width, height;
    Line line;
};

// Far ends of the range the stepping takes: -0.25 and size - 0.75.
constexpr double low = -0.25;
constexpr TrickyLine trickyLines[] = {
    {"slope one half from a pixel centre: every other column a tie", 640, 480, {0, 0, 600, 300}},
    {"the same, reversed", 640, 480, {600, 300, 0, 0}},
    {"slope one half from a half pixel", 640, 480, {0.5, 0.5, 400.5, 200.5}},
    {"slope one third, ties never", 640, 480, {1, 2, 601, 202}},
    {"45 degrees, shallow by the test", 640, 480, {10.5, 10.5, 400.5, 400.5}},
    {"45 degrees down", 640, 480, {10.25, 470.25, 470.25, 10.25}},
    {"steep, ties on rows", 640, 480, {100, 0, 340, 479}},
    {"horizontal on a half row", 640, 480, {low, 239.5, 639.25, 239.5}},
    {"vertical", 640, 480, {320, low, 320, 479.25}},
    {"corner to corner", 640, 480, {low, low, 639.25, 479.25}},
    {"other corners", 640, 480, {639.25, low, low, 479.25}},
    {"one pixel", 640, 480, {5.4, 6.6, 5.45, 6.55}},
    {"two pixels", 640, 480, {5.4, 6.6, 6.45, 7.55}},
    {"long on the widest stepped buffer", 32768, 4, {low, low, 32767.25, 3.25}},
    {"ties along the widest stepped buffer", 32768, 4, {0, 0, 32766, 3}},
    {"steep on the tallest stepped buffer", 3, 32768, {2.25, 32767.25, low, low}},
    {"past the stepped size: doubles throughout", 32769, 3, {0, 0, 32768, 2}},
};

void PrintTo(const TrickyLine& line, std::ostream* os) {
    *os << line.name;
}

class SteppedLine : public ::testing::TestWithParam<TrickyLine> {};

TEST_P(SteppedLine, SetsTheReferencePixels) {
    const TrickyLine& c = GetParam();
    FrameBuffer buffer = blankBuffer(c.width, c.height);
    EXPECT_TRUE(drawsAsReference(buffer, c.line)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Tricky, SteppedLine, ::testing::ValuesIn(trickyLines),
                         [](const auto& param) { return caseName(param.param.name); });

// Random ends of three kinds: anywhere, on a coarse binary grid (where ties are common), and
// int16 map coordinates mapped as the world window maps them.
TEST(SteppedLines, RandomLinesSetTheReferencePixels) {
    struct Size {
        int width, height, lines;
    };
    const Size sizes[] = {
        {640, 480, 100000}, {41, 23, 100000}, {1920, 1080, 20000}, {7, 300, 50000}};
    std::mt19937_64 random(0x5eed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> coordinate(-32768, 32767), grid(0, 4);
    int failures = 0;
    for (const Size& size : sizes) {
        FrameBuffer buffer = blankBuffer(size.width, size.height);
        double spanX = size.width - 0.5, spanY = size.height - 0.5;
        auto anywhere = [&](double span) { return low + unit(random) * span; };
        auto onGrid = [&](double span) {
            double cell = std::ldexp(1.0, -grid(random));
            return std::round(anywhere(span) / cell) * cell;
        };
        // A window of integer edges, the vertices' box, as a map's picture sets it.
        int16_t edgeX = static_cast<int16_t>(coordinate(random) / 2), edgeY = edgeX;
        double worldSpan = 1 + std::fabs(coordinate(random));
        auto mapped = [&](int16_t edge, int pixels, double span) {
            double world = edge + std::floor(unit(random) * (span + 1));
            return (world - edge) * static_cast<double>(pixels - 1) / span;
        };
        auto randomLine = [&](int kind) -> Line {
            switch (kind) {
            case 0:
                return {anywhere(spanX), anywhere(spanY), anywhere(spanX), anywhere(spanY)};
            case 1:
                return {std::clamp(onGrid(spanX), low, spanX + low),
                        std::clamp(onGrid(spanY), low, spanY + low),
                        std::clamp(onGrid(spanX), low, spanX + low),
                        std::clamp(onGrid(spanY), low, spanY + low)};
            default:
                return {mapped(edgeX, size.width, worldSpan), mapped(edgeY, size.height, worldSpan),
                        mapped(edgeX, size.width, worldSpan),
                        mapped(edgeY, size.height, worldSpan)};
            }
        };
        // Checked for stray pixels a batch at a time; a batch with strays is drawn again line by
        // line to name the culprit.
        constexpr int batch = 64;
        std::vector<Line> lines;
        for (int i = 0; i < size.lines; ++i) {
            lines.push_back(randomLine(i % 3));
            bool same = setsReferencePixels(buffer, lines.back());
            bool last = lines.size() == batch || i + 1 == size.lines;
            if (same && (!last || blankAgain(buffer))) {
                lines.resize(last ? 0 : lines.size());
                continue;
            }
            std::fill(buffer.pixels.begin(), buffer.pixels.end(), uint8_t{0});
            for (const Line& l : same ? lines : std::vector<Line>{lines.back()}) {
                if (!drawsAsReference(buffer, l) && ++failures <= 5) {
                    ADD_FAILURE() << std::setprecision(17) << size.width << "x" << size.height
                                  << " buffer, line " << l.x0 << ", " << l.y0 << " to " << l.x1
                                  << ", " << l.y1;
                }
                std::fill(buffer.pixels.begin(), buffer.pixels.end(), uint8_t{0});
            }
            lines.clear();
        }
    }
    EXPECT_EQ(failures, 0);
}

} // namespace
