/*
 * Checks what the reader and renderer make of real raster fonts: header facts, glyph bitmaps, and
 * where text lands. The tests register files from fonts-wine in the shared registry, select by
 * option string where they draw, and compare the grid with rows written out by hand or with a
 * second drawing. The fixture empties the registry around each test, so positions in
 * registeredFonts() follow from the registrations made in that test.
 */
#include "font_files.h"
#include "font_registry.h"
#include "glyph_grid.h"
#include "screen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

class WineRasterFonts : public testing::Test {
  protected:
    void SetUp() override {
        // haveWineFonts wants all three files readable, so a single missing one skips every test
        // of this fixture.
        if (!haveWineFonts()) {
            GTEST_SKIP() << "the raster fonts of the package fonts-wine are not installed";
        }
        forgetFonts();
    }
    void TearDown() override { forgetFonts(); }
};

struct FontFacts {
    std::string face;
    int pixHeight;
    int pixWidth; // 0 for variable pitch
    int ascent;
};

} // namespace

TEST_F(WineRasterFonts, FaceNamesSizesAndCharacterRangesReadAsTheFilesHoldThem) {
    struct Case {
        const char* file;
        std::vector<FontFacts> fonts;
    } cases[] = {
        {"sserife.fon",
         {{"MS Sans Serif", 13, 0, 11},
          {"MS Sans Serif", 16, 0, 13},
          {"MS Sans Serif", 20, 0, 16}}},
        {"smalle.fon", {{"Small Fonts", 11, 0, 9}}},
        {"coure.fon", {{"Courier", 13, 8, 11}}},
    };
    for (const Case& c : cases) {
        // Starts each file with an empty registry, so that its font i is registeredFonts()[i].
        forgetFonts();
        // The count has to be right before the loop indexes the registry by it.
        ASSERT_EQ(registerFonts(wineFontPath(c.file).c_str()), static_cast<int>(c.fonts.size()))
            << c.file;
        for (size_t i = 0; i < c.fonts.size(); ++i) {
            const FontFace& font = *registeredFonts()[i].font;
            SCOPED_TRACE(std::string(c.file) + " font " + std::to_string(i));
            EXPECT_EQ(font.face, c.fonts[i].face);
            EXPECT_EQ(font.pixHeight, c.fonts[i].pixHeight);
            EXPECT_EQ(font.pixWidth, c.fonts[i].pixWidth);
            EXPECT_EQ(font.ascent, c.fonts[i].ascent);
            EXPECT_FALSE(font.vector);
            EXPECT_EQ(font.version, 0x300);
            EXPECT_EQ(font.firstChar, 32);
            EXPECT_EQ(font.lastChar, 255);
            // 255 - 32 + 1 = 224 codes and the extra blank entry.
            EXPECT_EQ(font.glyphs.size(), 225u);
        }
    }
}

// Bitmaps as the fonts hold them, rendered once and looked at; rows from the cell's top.
// MS Sans Serif 20 has glyphs wider than 8 pixels, stored as two strips.
TEST_F(WineRasterFonts, GlyphsOfESAndCComeOutAsTheirBitmaps) {
    // Both files stay registered together, so the options of each case must name the face: two of
    // the fonts are 13 high.
    ASSERT_EQ(registerFonts(wineFontPath("sserife.fon").c_str()), 3);
    ASSERT_EQ(registerFonts(wineFontPath("coure.fon").c_str()), 1);
    struct Case {
        const char* options;
        const char* text;
        int firstRow;
        std::vector<std::string> rows;
    } cases[] = {
        {"t'MS Sans Serif'h13",
         "ESC",
         2,
         {".#####...###....####.", ".#......#...#..#....#", ".#......#......#.....",
          ".#......#......#.....", ".####....###...#.....", ".#..........#..#.....",
          ".#..........#..#.....", ".#......#...#..#....#", ".#####...###....####."}},
        {"t'MS Sans Serif'h20",
         "C",
         4,
         {"....#####..", "...#.....#.", "..#.......#", ".#.........", ".#.........", ".#.........",
          ".#.........", ".#.........", ".#.........", "..#.......#", "...#.....#.",
          "....#####.."}},
        {"t'Courier'h13",
         "E",
         2,
         {".#######", "..#....#", "..#.....", "..#..#..", "..####..", "..#..#..", "..#.....",
          "..#....#", ".#######"}},
    };
    for (const Case& c : cases) {
        ASSERT_GT(selectFont(c.options), 0) << c.options;
        // The rows are as wide as the text's whole advance: 21 columns for "ESC" at height 13.
        int width = static_cast<int>(c.rows[0].size());
        // The four spare columns and the rows beyond the cell are there to catch stray ink.
        GlyphGrid grid = renderToGrid(c.text, width + 4, 24);
        std::vector<std::string> rows = grid.columns(0, width);
        EXPECT_EQ(
            std::vector<std::string>(rows.begin() + c.firstRow,
                                     rows.begin() + c.firstRow + static_cast<long>(c.rows.size())),
            c.rows)
            << c.options << " " << c.text << "\n"
            << grid.art();
        // Nothing beyond the glyphs' advance, nothing in the rows above and below.
        int ink = 0;
        // Counts the whole grid, spare columns and rows included. As the expected rectangle has
        // already been compared, an equal total means that nothing was drawn outside it.
        for (const std::string& row : grid.rows) {
            ink += static_cast<int>(std::count(row.begin(), row.end(), '#'));
        }
        int expectedInk = 0;
        for (const std::string& row : c.rows) {
            expectedInk += static_cast<int>(std::count(row.begin(), row.end(), '#'));
        }
        EXPECT_EQ(ink, expectedInk) << c.options << " " << c.text << "\n" << grid.art();
    }
}

// Codes outside 32..255 take the font's default character; the raster text starts at the
// rounded position.
TEST_F(WineRasterFonts, TextStartsAtTheRoundedPositionAndUnknownCodesDrawTheDefault) {
    ASSERT_EQ(registerFonts(wineFontPath("smalle.fon").c_str()), 1);
    ASSERT_GT(selectFont("t'Small Fonts'h11"), 0);
    const FontFace& font = *registeredFonts()[0].font;
    // The font stores its default character counted from the first one: a stored 31 would be code
    // 32 + 31 = 63.
    std::string defaultChar(1, static_cast<char>(font.firstChar + font.defaultChar));
    GlyphGrid expected = renderToGrid(defaultChar.c_str(), 20, 14, 3, 2);
    // Code 1 lies below the first character, 32, so it has no glyph of its own.
    EXPECT_EQ(renderToGrid("\x01", 20, 14, 3, 2).art(), expected.art());
    // 2.6 and 1.6 must become 3 and 2; cutting off the fraction would give 2 and 1.
    EXPECT_EQ(renderToGrid(defaultChar.c_str(), 20, 14, 2.6, 1.6).art(), expected.art());
    GlyphGrid e = renderToGrid("E", 20, 14);
    // Here 0.4 and -0.4 must both become 0; rounding down would move the text up to row -1.
    EXPECT_EQ(renderToGrid("E", 20, 14, 0.4, -0.4).art(), e.art());
}
