/*
 * Pins down how an option string picks a font from the registry and how files enter, replace or
 * stay out of it. The fixture registers five raster fonts in a fixed order, which the numbers in
 * the n options depend on; some tests add the vector font Modern as a sixth. expectPicks runs
 * tables of options against that registry, and later tests cover repeated selections. The plain
 * FontRegistry tests have no fixture and clear the shared registry themselves.
 */
#include "font_files.h"
#include "font_registry.h"
#include "glyph_grid.h"
#include "screen.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class FontSelection : public testing::Test {
  protected:
    void SetUp() override {
        if (!haveWineFonts()) {
            GTEST_SKIP() << "the raster fonts of the package fonts-wine are not installed";
        }
        forgetFonts();
        // The order matters: n counts registered fonts from 1, so n2 is the 16 high font of this
        // file. The asserted counts make sure the positions hold.
        ASSERT_EQ(registerFonts(wineFontPath("sserife.fon").c_str()), 3); // 13, 16, 20
        ASSERT_EQ(registerFonts(wineFontPath("smalle.fon").c_str()), 1);  // 11
        ASSERT_EQ(registerFonts(wineFontPath("coure.fon").c_str()), 1);   // 13, fixed pitch 8
    }
    void TearDown() override { forgetFonts(); }
};

struct Pick {
    const char* options;
    const char* face; // nullptr: refused
    int pixHeight;
};

// An accepted pick is checked by face and height, a refused one by the current font staying as it
// was.
void expectPicks(const std::vector<Pick>& picks) {
    for (const Pick& pick : picks) {
        SCOPED_TRACE(pick.options);
        // Gives every pick the same starting font, so that a refused selection can be told from
        // one that changed the font, and no pick rests on the one before.
        ASSERT_GT(selectFont("t'Courier'h13"), 0);
        const FontFace* before = currentFont().font.get();
        int result = selectFont(pick.options);
        if (pick.face == nullptr) {
            EXPECT_LE(result, 0);
            EXPECT_EQ(currentFont().font.get(), before) << "a refused selection changed the font";
            // The height of a refused pick is a filler 0 and must not be compared.
            continue;
        }
        ASSERT_GT(result, 0);
        // The result is the font's position counted from 1: a result of 2 is registeredFonts()[1].
        EXPECT_EQ(registeredFonts().at(static_cast<size_t>(result - 1)).font, currentFont().font);
        EXPECT_EQ(currentFont().font->face, pick.face);
        EXPECT_EQ(currentFont().font->pixHeight, pick.pixHeight);
    }
}

} // namespace

// Options may come in either case and any order, and unknown letters, commas and blanks are passed
// over. Where two fonts are 13 high, width or pitch decides: w8 and f give Courier, w5 and p MS
// Sans Serif. A name without its closing quote runs to the end of the string, so in "t'MS Sans
// Serifb" the b belongs to the name and no best fit is asked for. n9 is refused, as there are five
// fonts.
TEST_F(FontSelection, RasterFontsByFaceSizeWidthAndPitch) {
    expectPicks({
        {"t'MS Sans Serif'h16", "MS Sans Serif", 16},
        {"T'ms sans serif'H16", "MS Sans Serif", 16},
        {"h16t'MS Sans Serif'", "MS Sans Serif", 16},
        {"h16, x i u s", "MS Sans Serif", 16},
        {"t'MS Sans Serif'", "MS Sans Serif", 13},
        {"t'Small Fonts'h11w5", "Small Fonts", 11},
        {"h13w8", "Courier", 13},
        {"h13w5", "MS Sans Serif", 13},
        {"h13f", "Courier", 13},
        {"h13p", "MS Sans Serif", 13},
        {"t'MS Sans Serif'h16r", "MS Sans Serif", 16},
        {"n2", "MS Sans Serif", 16},
        {"h20t'MS Sans Serif", "MS Sans Serif", 20},
        // Nothing meets every point: refused without b.
        {"t'MS Sans Serif'h15", nullptr, 0},
        {"t'MS Sans Serif'h16w9", nullptr, 0},
        {"t'Courier'h13p", nullptr, 0},
        {"t'MS Sans Serif'h16v", nullptr, 0},
        {"t'Nope'h13", nullptr, 0},
        {"t'Modern'h8w6", nullptr, 0},
        {"n9", nullptr, 0},
        {"t'MS Sans Serifb", nullptr, 0},
    });
}

// With b the nearest height wins, equally near goes to the smaller, then the typeface.
TEST_F(FontSelection, BestFitTakesTheNearestRasterSize) {
    // For h18 the heights 16 and 20 are both 2 away and 16 wins. For h12 the heights 11 and 13 are
    // both 1 away: without a face 11 wins, but naming MS Sans Serif or Courier takes that face's
    // 13. With t'Courier'h13pb the face outweighs the pitch, as Courier is fixed.
    expectPicks({
        {"t'MS Sans Serif'h15b", "MS Sans Serif", 16},
        {"t'MS Sans Serif'h18b", "MS Sans Serif", 16},
        {"t'MS Sans Serif'h40b", "MS Sans Serif", 20},
        {"h12b", "Small Fonts", 11},
        {"t'MS Sans Serif'h12b", "MS Sans Serif", 13},
        {"t'Courier'h12b", "Courier", 13},
        {"t'Nope'h13b", "MS Sans Serif", 13},
        {"t'Modern'h8w6b", "Small Fonts", 11},
        {"t'Courier'h13pb", "Courier", 13},
        {"h16bt'Nope", "MS Sans Serif", 16},
        {"n9b", "Small Fonts", 11},
    });
}

// Vector fonts take any size; an exact raster size still wins over scaling.
TEST_F(FontSelection, VectorFontsScaleToTheAskedSize) {
    // Scales are relative to Modern's own grid, 32 high and 20 wide: h8w6 gives 8 / 32 = 0.25 down
    // and 6 / 20 = 0.3 across. If only one of the two is given, its factor serves for both, so h8
    // scales by 0.25 each way. With h15b no face is named, and Modern wins because it meets 15
    // exactly while the nearest raster height is 16.
    ASSERT_EQ(registerFonts(modernFonPath().c_str()), 1);
    struct Case {
        const char* options;
        double scaleX, scaleY;
    } cases[] = {
        {"t'Modern'h8w6b", 6.0 / 20, 8.0 / 32},
        {"t'modern'h8w6", 6.0 / 20, 8.0 / 32},
        {"t'Modern'h8", 8.0 / 32, 8.0 / 32},
        {"t'Modern'w10", 10.0 / 20, 10.0 / 20},
        {"t'Modern'", 1, 1},
        {"h15b", 15.0 / 32, 15.0 / 32},
        {"t'Modern'h64w40v", 2, 2},
    };
    for (const Case& c : cases) {
        ASSERT_GT(selectFont(c.options), 0) << c.options;
        EXPECT_EQ(currentFont().font->face, "Modern") << c.options;
        EXPECT_DOUBLE_EQ(currentFont().scaleX, c.scaleX) << c.options;
        EXPECT_DOUBLE_EQ(currentFont().scaleY, c.scaleY) << c.options;
    }
    // h13b finds a raster font of exactly that height, so nothing is scaled. The r rules out
    // vector fonts, and Modern is one.
    expectPicks({{"h13b", "MS Sans Serif", 13}, {"t'Modern'h8w6r", nullptr, 0}});
}

// A selection repeated after a new file came in is made afresh against the new registry.
TEST_F(FontSelection, RepeatedOptionsSeeNewlyRegisteredFonts) {
    // With raster fonts alone the nearest to 8 is the 11 high Small Fonts.
    ASSERT_GT(selectFont("h8w6b"), 0);
    EXPECT_EQ(currentFont().font->face, "Small Fonts");
    // Another font in between shows that the repeat really selects, and does not just return its
    // earlier result.
    ASSERT_GT(selectFont("t'Courier'h13"), 0);
    ASSERT_GT(selectFont("h8w6b"), 0);
    EXPECT_EQ(currentFont().font->face, "Small Fonts")
        << "a repeated selection makes its font current again";
    ASSERT_EQ(registerFonts(modernFonPath().c_str()), 1);
    // The same string as before, but now a font exists that can be scaled to 8. An answer
    // remembered from the old registry would still be Small Fonts.
    ASSERT_GT(selectFont("h8w6b"), 0);
    EXPECT_EQ(currentFont().font->face, "Modern");
    EXPECT_DOUBLE_EQ(currentFont().scaleY, 8.0 / 32);
}

// A selection right after one of the same length that differs in a single byte, early, in the
// middle or last, is made anew, not taken for the repeated one.
TEST_F(FontSelection, OptionsOneByteApartAreNotARepeat) {
    ASSERT_EQ(registerFonts(modernFonPath().c_str()), 1);
    struct Case {
        const char* first;
        const char* second;
        double scaleX, scaleY; // of the second; 0: refused
    } cases[] = {
        {"t'Modern'h8w6b", "t'Modern'h8w6r", 0, 0},
        {"t'Modern'h8w6b", "t'Modern'h9w6b", 6.0 / 20, 9.0 / 32},
        {"t'Modern'h8w6b", "t'Modern'h8w7b", 7.0 / 20, 8.0 / 32},
        {"t'Modern'h16w12b", "t'Modern'h16w10b", 10.0 / 20, 16.0 / 32},
        {"t'Modern'h16w12b", "t'Modern'h17w12b", 12.0 / 20, 17.0 / 32},
        {"h8w6b", "h9w6b", 6.0 / 20, 9.0 / 32},
    };
    // If second were mistaken for a repeat of first, it would keep first's scales: after h8w6b,
    // h9w6b would still show 8 / 32 instead of 9 / 32.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        ASSERT_GT(selectFont(c.first), 0);
        // Here second differs by ending in r instead of b, which rules out the vector font. Taken
        // for a repeat it would succeed.
        if (c.scaleX == 0) {
            EXPECT_LE(selectFont(c.second), 0);
            continue;
        }
        ASSERT_GT(selectFont(c.second), 0);
        EXPECT_EQ(currentFont().font->face, "Modern");
        EXPECT_DOUBLE_EQ(currentFont().scaleX, c.scaleX);
        EXPECT_DOUBLE_EQ(currentFont().scaleY, c.scaleY);
    }
}

// Having no fixture, this test clears the registry at its start as well as its end, so that fonts
// left by another test cannot be selected.
TEST(FontRegistry, NothingIsDrawnBeforeAFontIsSelected) {
    forgetFonts();
    EXPECT_FALSE(renderFontText("E", 0, 0, GlyphGrid(8, 8).sink()));
    EXPECT_LE(selectFont("t'Modern'h8w6b"), 0) << "b with no font registered";
    ASSERT_EQ(registerFonts(modernFonPath().c_str()), 1);
    // Registering a file does not select from it; drawing needs a selectFont first.
    EXPECT_FALSE(renderFontText("E", 0, 0, GlyphGrid(8, 8).sink()));
    forgetFonts();
}

TEST(FontRegistry, FilesWithoutFontsReturnZeroOrLess) {
    TempDir dir;
    FontBytes modern = readFileBytes(modernFonPath());
    FontBytes noFonts = modern;
    // The resource table's offset counts from the NE header, whose own offset is at 0x3C.
    size_t table = peek16(noFonts, 0x3C) + peek16(noFonts, peek16(noFonts, 0x3C) + 0x24);
    // 22 bytes on, past the shift (2) and the directory record (8 + 12), is the type id of the
    // font record. The file's structure stays intact, so the result must be exactly 0 and not an
    // error.
    poke16(noFonts, table + 22, 0x800A); // the font resource becomes raw data
    // One byte more than 8 MiB. It begins with a complete Modern.fon, so the size is the one
    // reason to refuse it.
    FontBytes huge(size_t{8} << 20, 0);
    huge.resize(huge.size() + 1);
    std::copy(modern.begin(), modern.end(), huge.begin());
    struct Case {
        const char* name;
        FontBytes bytes;
        bool zero; // exactly 0: a well-formed file without fonts
    } cases[] = {
        {"empty", {}, false},
        {"no fonts", noFonts, true},
        {"larger than any font file", huge, false},
    };
    forgetFonts();
    for (const Case& c : cases) {
        writeFileBytes(dir.file(c.name), c.bytes);
        int result = registerFonts(dir.file(c.name).c_str());
        EXPECT_LE(result, 0) << c.name;
        // The other cases may return zero or a negative value; the test does not tell them apart.
        if (c.zero) {
            EXPECT_EQ(result, 0) << c.name;
        }
    }
    EXPECT_LE(registerFonts(dir.file("missing.fon").c_str()), 0);
    EXPECT_LE(registerFonts(dir.path().c_str()), 0) << "a folder";
    EXPECT_LE(registerFonts(nullptr), 0);
    // None of the failed calls may have left a font behind.
    EXPECT_TRUE(registeredFonts().empty());
}

// The same file read again, under any name, replaces its fonts; another file adds to them.
TEST(FontRegistry, ReadingAFileAgainReplacesItsFonts) {
    if (!haveWineFonts()) {
        GTEST_SKIP() << "the raster fonts of the package fonts-wine are not installed";
    }
    TempDir dir;
    // The same bytes under a second path, to tell a file's identity from its contents.
    writeFileBytes(dir.file("copy.fon"), readFileBytes(wineFontPath("sserife.fon")));
    forgetFonts();
    EXPECT_EQ(registerFonts(wineFontPath("sserife.fon").c_str()), 3);
    EXPECT_EQ(registerFonts(modernFonPath().c_str()), 1);
    // The same file through a roundabout path: its three fonts are replaced, so the total is 3 + 1
    // = 4.
    EXPECT_EQ(registerFonts("/usr/share/wine/fonts/../fonts/sserife.fon"), 3);
    EXPECT_EQ(registeredFonts().size(), 4u);
    // A copy is another file even though its bytes are equal, so its fonts are added: 4 + 3 = 7.
    EXPECT_EQ(registerFonts(dir.file("copy.fon").c_str()), 3);
    EXPECT_EQ(registeredFonts().size(), 7u);
    forgetFonts();
}

// A file that has gone bad since it was read leaves its earlier fonts, and the current one.
TEST(FontRegistry, AFailedReadKeepsWhatTheFileGaveBefore) {
    TempDir dir;
    std::string file = dir.file("Modern.fon");
    writeFileBytes(file, readFileBytes(modernFonPath()));
    forgetFonts();
    ASSERT_EQ(registerFonts(file.c_str()), 1);
    ASSERT_GT(selectFont("t'Modern'h8w6"), 0);
    // Drawn while the file is still good, as the picture to compare with after the failed read.
    std::string before = renderToGrid("ESC", 20, 10).art();
    // Four bytes that start like a font file but end inside the MZ header.
    writeFileBytes(file, {'M', 'Z', 0, 0});
    EXPECT_LE(registerFonts(file.c_str()), 0);
    ASSERT_EQ(registeredFonts().size(), 1u);
    // Drawn without selecting again: the current font must still have its glyphs, although the
    // file on disk no longer does.
    EXPECT_EQ(renderToGrid("ESC", 20, 10).art(), before);
    // The kept font can also be selected afresh, not just used as the current one.
    EXPECT_GT(selectFont("t'Modern'h8w6"), 0);
    forgetFonts();
}
