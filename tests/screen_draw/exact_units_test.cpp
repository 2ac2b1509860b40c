#include "case_name.h"
#include "draw_test_support.h"
#include "font_registry.h"
#include "pixel_fraction.h"
#include "run_program.h"
#include "screen.h"

#include <cstring>
#include <iomanip>
#include <random>
#include <string>
#include <vector>

// Coordinates given as whole or half units are mapped and drawn in integers under a window of
// whole edges. Each picture must be the one the real-valued operations draw from the same
// coordinates, pixel for pixel.

namespace {

TEST(FractionPixel, IsTheQuotientAroundEveryMultiple) {
    const int64_t denominators[] = {2, 3, 7, 254, 1278, 32512, 65535, 65536, 98303, 131071, 131072};
    const int64_t quotients[] = {
        0, 1, 2, 479, 639, 32767, 65535, 1 << 20, (int64_t{1} << 40) / 131072 - 1};
    for (int64_t d : denominators) {
        FractionAxis axis = fractionAxis(d);
        for (int64_t q : quotients) {
            for (int64_t n : {q * d - 1, q * d, q * d + 1, q * d + d / 2, q * d + d - 1}) {
                if (n >= 0) {
                    ASSERT_EQ(fractionPixel(axis, n), n / d) << n << " / " << d;
                }
            }
        }
    }
}

struct Window {
    const char* name;
    int16_t invertY;
    int left, bottom, right, top;
    int width, height;
};

// Windows where positions fall on pixel centres and on ties between pixels, windows of real
// maps and of the format's extremes, and buffers at the edges of the integer path.
const Window windows[] = {
    {"one unit a pixel", worldYDown, 0, 0, 639, 479, 640, 480},
    {"two units a pixel, inverted", worldYUp, 0, 0, 1278, 958, 640, 480},
    {"the limit map's box", worldYUp, -16384, -16384, 16128, 16128, 640, 480},
    {"a Freedoom map's box", worldYUp, -768, -4864, 3808, 1024, 1024, 768},
    {"the format's extremes", worldYUp, -32768, -32768, 32767, 32767, 1023, 767},
    {"odd spans on a small buffer", worldYDown, -7, 3, 30, 16, 41, 23},
    {"square: 45 degrees in units is 45 degrees on the buffer", worldYUp, -1000, -1000, 2000, 2000,
     500, 500},
    {"one pixel", worldYUp, 0, 0, 100, 100, 1, 1},
    {"tall and thin", worldYDown, -500, -300, 700, 9000, 7, 300},
    {"the widest buffer mapped exactly", worldYDown, 0, 0, 1000, 3, 32768, 4},
    {"wider still: doubles", worldYDown, 0, 0, 1000, 2, 32769, 3},
};

void PrintTo(const Window& window, std::ostream* os) {
    *os << window.name;
}

// One figure in both forms: whole (or half) units, then the same coordinates as reals.
struct Figure {
    enum Kind { line, point, label } kind;
    int x0, y0, x1, y1; // a line from (x0, y0) to (x1, y1); a label at the midpoint
    bool halfStart;     // a line starting half a unit up and right of (x0, y0)
};

void drawExact(const Figure& f) {
    switch (f.kind) {
    case Figure::line:
        if (f.halfStart) {
            moveToWorldMidpoint(f.x0, f.y0, f.x0 + 1, f.y0 + 1);
        } else {
            moveToWorld(f.x0, f.y0);
        }
        lineToWorld(f.x1, f.y1);
        break;
    case Figure::point:
        plotWorldPoint(f.x0, f.y0);
        break;
    case Figure::label:
        moveToWorldMidpoint(f.x0, f.y0, f.x1, f.y1);
        drawFontText("ES");
        break;
    }
}

void drawReal(const Figure& f) {
    double half = f.halfStart ? 0.5 : 0.0;
    switch (f.kind) {
    case Figure::line:
        moveToWorld(f.x0 + half, f.y0 + half);
        lineToWorld(double(f.x1), double(f.y1));
        break;
    case Figure::point:
        plotWorldPoint(double(f.x0), double(f.y0));
        break;
    case Figure::label:
        moveToWorld((f.x0 + f.x1) / 2.0, (f.y0 + f.y1) / 2.0);
        drawFontText("ES");
        break;
    }
}

std::string describe(const Figure& f) {
    const char* kinds[] = {"line", "point", "label"};
    return std::string(kinds[f.kind]) + (f.halfStart ? " from a half unit " : " ") +
           std::to_string(f.x0) + ", " + std::to_string(f.y0) + " to " + std::to_string(f.x1) +
           ", " + std::to_string(f.y1);
}

// Figures around the window: anywhere in and about it, on a coarse grid of it (where ties are
// common), axis-parallel, at 45 degrees in units and in pixels, tiny, and with far ends.
std::vector<Figure> figuresFor(const Window& w, int count) {
    std::mt19937 random(static_cast<unsigned>(w.width * 7919 + w.height));
    int spanX = w.right - w.left, spanY = w.top - w.bottom;
    auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    auto aboutX = [&] { return between(w.left - spanX / 8, w.right + spanX / 8); };
    auto aboutY = [&] { return between(w.bottom - spanY / 8, w.top + spanY / 8); };
    auto gridX = [&] { return w.left + spanX * between(0, 16) / 16; };
    auto gridY = [&] { return w.bottom + spanY * between(0, 16) / 16; };
    std::vector<Figure> figures;
    for (int i = 0; i < count; ++i) {
        int x0 = aboutX(), y0 = aboutY(), x1 = aboutX(), y1 = aboutY();
        int d = between(-spanX / 4, spanX / 4);
        switch (i % 8) {
        case 1:
            x0 = gridX(), y0 = gridY(), x1 = gridX(), y1 = gridY();
            break;
        case 2:
            (i % 16 < 8 ? x1 : y1) = i % 16 < 8 ? x0 : y0;
            break;
        case 3:
            x1 = x0 + d, y1 = y0 + (i % 16 < 8 ? d : -d);
            break;
        case 4: // 45 degrees on the buffer: the same number of pixels across and down
            x1 = x0 + spanX / 8, y1 = y0 + spanY / 8 * (i % 16 < 8 ? 1 : -1);
            break;
        case 5:
            x1 = x0 + between(-2, 2), y1 = y0 + between(-2, 2);
            break;
        case 6:
            x1 = between(-2000000000, 2000000000), y1 = between(-2000000000, 2000000000);
            break;
        default:
            break;
        }
        Figure::Kind kind = i % 3 == 0 ? Figure::point : i % 7 == 0 ? Figure::label : Figure::line;
        figures.push_back({kind, x0, y0, x1, y1, i % 5 == 0});
    }
    return figures;
}

class ExactUnits : public DrawTest, public ::testing::WithParamInterface<Window> {
  protected:
    std::vector<uint8_t> picture(const std::vector<Figure>& figures, void (*draw)(const Figure&)) {
        const Window& w = GetParam();
        resetFrameBuffer(w.width, w.height);
        for (size_t i = 0; i < figures.size(); ++i) {
            setColour(static_cast<int16_t>(1 + i % 15));
            draw(figures[i]);
        }
        return frameBuffer().pixels;
    }

    // The figures but labels drawn in one form on the buffer as it is.
    static std::vector<uint8_t> shapes(const std::vector<Figure>& figures,
                                       void (*form)(const Figure&)) {
        for (const Figure& f : figures) {
            if (f.kind != Figure::label) {
                form(f);
            }
        }
        return frameBuffer().pixels;
    }
};

TEST_P(ExactUnits, DrawTheSamePixelsAsReals) {
    const Window& w = GetParam();
    freshBuffer(w.width, w.height);
    ASSERT_GT(registerFonts((builtShareDir() + "/Modern.fon").c_str()), 0);
    ASSERT_GT(selectFont("t'Modern'h8w6b"), 0);
    setWorldWindow(w.invertY, w.left, w.bottom, w.right, w.top);
    std::vector<Figure> figures = figuresFor(w, 24000);
    // Compared a batch at a time, each figure in its own colour; a differing batch is drawn
    // again one figure at a time to name it.
    constexpr size_t batch = 16;
    int failures = 0;
    for (size_t start = 0; start < figures.size() && failures < 5; start += batch) {
        std::vector<Figure> some(
            figures.begin() + static_cast<ptrdiff_t>(start),
            figures.begin() + static_cast<ptrdiff_t>(std::min(start + batch, figures.size())));
        if (picture(some, drawExact) == picture(some, drawReal)) {
            continue;
        }
        for (const Figure& f : some) {
            if (picture({f}, drawExact) != picture({f}, drawReal) && ++failures <= 5) {
                ADD_FAILURE() << w.name << ": " << describe(f);
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

// The buffer changes size under a window that stays: the exact form follows it.
TEST_P(ExactUnits, FollowTheBufferThroughResizes) {
    const Window& w = GetParam();
    freshBuffer(w.width, w.height);
    setWorldWindow(w.invertY, w.left, w.bottom, w.right, w.top);
    std::vector<Figure> figures = figuresFor(w, 200);
    for (std::pair<int, int> size : {std::pair{w.width, w.height}, std::pair{320, 200},
                                     std::pair{w.width, w.height}, std::pair{0, 0}}) {
        auto draw = [&](void (*form)(const Figure&)) {
            resetFrameBuffer(size.first, size.second);
            return shapes(figures, form);
        };
        EXPECT_EQ(draw(drawExact), draw(drawReal)) << size.first << "x" << size.second;
    }
}

// The same size without pixels between two with them (a picture of vectors alone): nothing is
// drawn into it, and the pixels after it are the reals' again.
TEST_P(ExactUnits, FollowTheBufferThroughAPictureWithoutPixels) {
    const Window& w = GetParam();
    freshBuffer(w.width, w.height);
    setWorldWindow(w.invertY, w.left, w.bottom, w.right, w.top);
    std::vector<Figure> figures = figuresFor(w, 200);
    shapes(figures, drawExact);
    resetFrameBufferSize(w.width, w.height);
    EXPECT_EQ(shapes(figures, drawExact), std::vector<uint8_t>{});
    resetFrameBuffer(w.width, w.height);
    std::vector<uint8_t> exact = shapes(figures, drawExact);
    resetFrameBuffer(w.width, w.height);
    EXPECT_EQ(exact, shapes(figures, drawReal));
}

INSTANTIATE_TEST_SUITE_P(Windows, ExactUnits, ::testing::ValuesIn(windows),
                         [](const auto& param) { return caseName(param.param.name); });

} // namespace
