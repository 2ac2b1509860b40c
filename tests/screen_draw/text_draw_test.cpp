#include "draw_test_support.h"
#include "font_registry.h"
#include "run_program.h"
#include "screen.h"
#include "surface.h"
#include "temp_dir.h"

#include <algorithm>
#include <string>

namespace {

constexpr int width = 640;
constexpr int height = 480;

struct FontCase {
    const char* name;
    std::string file;
    const char* options;
    int cellHeight; // pixels from the top of the text to the bottom of its cell
};

void PrintTo(const FontCase& font, std::ostream* os) {
    *os << font.name << " " << font.options;
}

std::vector<FontCase> fontCases() {
    return {
        {"vector", builtShareDir() + "/Modern.fon", "t'Modern'h8w6b", 8},
        {"raster", "/usr/share/wine/fonts/coure.fon", "t'Courier'h13b", 13},
    };
}

class FontText : public DrawTest, public ::testing::WithParamInterface<FontCase> {
  protected:
    void selectCaseFont() {
        const FontCase& font = GetParam();
        if (font.file.rfind("/usr/", 0) == 0 && readFileBytes(font.file).empty()) {
            GTEST_SKIP() << font.file << " is missing: install the package fonts-wine";
        }
        ASSERT_GT(registerFonts(font.file.c_str()), 0) << font.file;
        ASSERT_GT(selectFont(font.options), 0) << font.options;
    }
};

// A map label: the window of a map without lines, the text at a line's midpoint. Its pixels
// are all in the drawing colour and start at the current position, to the right and below.
TEST_P(FontText, LabelStandsAtCurrentPosition) {
    freshBuffer(width, height);
    selectCaseFont();
    setWorldWindow(1, 32000, -32000, -32000, 32000);
    // (25000.5, 0) lies at column 569.09 and row 239.5 of this window, so at pixel (569, 240).
    const int left = 569, top = 240;
    for (int16_t colour : {int16_t{15}, int16_t{4}}) {
        resetFrameBuffer(width, height);
        setColour(colour);
        moveToWorld(25000.5, 0.0);
        drawFontText("ES");
        std::vector<PixelAt> drawn = drawnPixels();
        ASSERT_FALSE(drawn.empty());
        int minX = width, minY = height, maxX = 0, maxY = 0;
        for (const PixelAt& p : drawn) {
            EXPECT_EQ(p.colour, colour) << p.x << ", " << p.y;
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        const int cell = GetParam().cellHeight;
        EXPECT_GE(minX, left);
        EXPECT_LE(minX, left + 3);
        EXPECT_GE(minY, top);
        EXPECT_LE(minY, top + cell / 2);
        EXPECT_LT(maxY, top + cell);
        EXPECT_GT(maxX, minX + cell / 2) << "two letters";
        EXPECT_LT(maxX, left + 2 * cell);
    }
}

// Text at the buffer's edge is cut there; text that starts far away draws nothing.
TEST_P(FontText, TextOffTheBufferIsClipped) {
    freshBuffer(width, height);
    selectCaseFont();
    setWorldWindow(0, 0, 0, width - 1, height - 1);
    moveToWorld(width - 3, height - 3);
    drawFontText("ES");
    for (const PixelAt& p : drawnPixels()) {
        EXPECT_GE(p.x, width - 3);
        EXPECT_GE(p.y, height - 3);
    }
    resetFrameBuffer(width, height);
    // The last start is row 240 once cut to 32 bits.
    const double farAway[][2] = {{1e15, 0}, {0, -1e15}, {-5e6, 10}, {10, 4294967296.0 + 240}};
    for (const auto& at : farAway) {
        moveToWorld(at[0], at[1]);
        drawFontText("ESC");
    }
    EXPECT_EQ(drawnPixels(), std::vector<PixelAt>{});
}

// The drawn pixels moved so that the first one stands at (0, 0).
std::vector<PixelAt> shape(std::vector<PixelAt> drawn) {
    const int x = drawn.empty() ? 0 : drawn.front().x, y = drawn.empty() ? 0 : drawn.front().y;
    for (PixelAt& p : drawn) {
        p = {p.x - x, p.y - y, p.colour};
    }
    return drawn;
}

// Text stands on whole pixels: the same text is the same pixels wherever it is drawn, and a
// new size or font gives new pixels, not those of the text drawn before.
TEST_P(FontText, SameTextSamePixelsAnywhereNewSizeNewPixels) {
    freshBuffer(width, height);
    selectCaseFont();
    setWorldWindow(0, 0, 0, width - 1, height - 1);
    std::vector<std::vector<PixelAt>> shapes;
    for (const auto& at : {std::pair{10.0, 10.0}, {300.4, 200.2}, {601.0, 433.0}}) {
        resetFrameBuffer(width, height);
        moveToWorld(at.first, at.second);
        drawFontText("ESC");
        shapes.push_back(shape(drawnPixels()));
        ASSERT_FALSE(shapes.back().empty());
    }
    EXPECT_EQ(shapes[1], shapes[0]);
    EXPECT_EQ(shapes[2], shapes[0]);

    ASSERT_GT(registerFonts((builtShareDir() + "/Modern.fon").c_str()), 0);
    ASSERT_GT(selectFont("t'Modern'h24w18b"), 0);
    resetFrameBuffer(width, height);
    moveToWorld(10, 10);
    drawFontText("ESC");
    EXPECT_GT(drawnPixels().size(), shapes[0].size() + 20) << "the larger text has more ink";
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontText, ::testing::ValuesIn(fontCases()),
                         [](const auto& param) { return std::string(param.param.name); });

// The pixels of a label drawn at (10, 10) on a fresh surface of that size in the font selected
// last.
std::vector<PixelAt> labelOn(int surfaceWidth, int surfaceHeight) {
    resizeScreen(surfaceWidth, surfaceHeight);
    resetDrawingState();
    moveToWorld(10, 10);
    drawFontText("ES");
    return drawnPixels();
}

// Label sizes are for a 480-row screen: a taller surface draws them as the size scaled in
// proportion would be drawn on 640x480, a smaller one at the size asked; also when the font
// was selected before the size changed.
TEST(TextScale, LabelsGrowWithTheSurfaceAndNeverShrink) {
    ASSERT_GT(registerFonts((builtShareDir() + "/Modern.fon").c_str()), 0);
    struct SurfaceCase {
        int width, height;
        const char* sameAs; // the options giving the same pixels on 640x480
    };
    const SurfaceCase cases[] = {{400, 240, "t'Modern'h8w6b"},
                                 {160, 96, "t'Modern'h8w6b"},
                                 {1024, 768, "t'Modern'h13w10b"},
                                 {1280, 960, "t'Modern'h16w12b"},
                                 {640, 480, "t'Modern'h8w6b"}};
    resizeScreen(width, height);
    ASSERT_GT(selectFont("t'Modern'h8w6b"), 0);
    for (const SurfaceCase& c : cases) {
        std::vector<PixelAt> scaled = labelOn(c.width, c.height);
        resizeScreen(width, height);
        ASSERT_GT(selectFont(c.sameAs), 0);
        std::vector<PixelAt> expected = labelOn(width, height);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(scaled, expected) << c.width << "x" << c.height;
        resizeScreen(width, height);
        ASSERT_GT(selectFont("t'Modern'h8w6b"), 0);
    }
    forgetFonts();
}

} // namespace
