#include "font_registry.h"
#include "glyph_grid.h"
#include "run_program.h"
#include "screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr const char* hersheyRomanSimplex = "/usr/share/hershey-fonts/rowmans.jhf";

std::string modernFon() {
    return builtShareDir() + "/Modern.fon";
}

struct Segment {
    double x0, y0, x1, y1;
    bool operator==(const Segment&) const = default;
};

void collectSegment(void* context, double x0, double y0, double x1, double y1) {
    static_cast<std::vector<Segment>*>(context)->push_back({x0, y0, x1, y1});
}

void collectNoPixel(void*, int, int) {
    ADD_FAILURE() << "a vector font drew a pixel";
}

// The strokes of the .jhf records for codes 32 to 126 as one line of text: each record's
// letter pairs count from 'R', the first pair is the glyph's left and right edge and " R"
// lifts the pen. The cell's top is Hershey row -13.
std::vector<Segment> hersheyTextSegments(const std::string& path) {
    std::ifstream in(path);
    std::vector<Segment> segments;
    std::string line;
    double penX = 0;
    for (int code = 32; code <= 126 && std::getline(in, line); ++code) {
        size_t count = std::stoul(line.substr(5, 3));
        std::string pairs = line.substr(8);
        EXPECT_EQ(pairs.size(), count * 2) << "record of code " << code;
        int left = pairs[0] - 'R';
        bool penUp = true;
        double x = 0;
        double y = 0;
        for (size_t i = 2; i + 1 < pairs.size(); i += 2) {
            if (pairs.compare(i, 2, " R") == 0) {
                penUp = true;
                continue;
            }
            double nextX = penX + (pairs[i] - 'R' - left);
            double nextY = pairs[i + 1] - 'R' + 13;
            if (!penUp) {
                segments.push_back({x, y, nextX, nextY});
            }
            x = nextX;
            y = nextY;
            penUp = false;
        }
        penX += pairs[1] - pairs[0];
    }
    return segments;
}

std::string printableAscii() {
    std::string text;
    for (char c = 32; c <= 126; ++c) {
        text += c;
    }
    return text;
}

class ModernFont : public testing::Test {
  protected:
    void SetUp() override {
        forgetFonts();
        ASSERT_EQ(registerFonts(modernFon().c_str()), 1) << modernFon();
    }
    void TearDown() override { forgetFonts(); }
};

} // namespace

TEST_F(ModernFont, ReadsBackAsTheVectorFaceModernWithTheOemCharacterSet) {
    const FontFace& font = *registeredFonts().at(0).font;
    EXPECT_EQ(font.face, "Modern");
    EXPECT_TRUE(font.vector);
    EXPECT_EQ(font.charSet, 255);
    EXPECT_EQ(font.pitchAndFamily >> 4, 3) << "family modern";
    EXPECT_EQ(font.pitchAndFamily & 1, 1) << "variable pitch";
    EXPECT_EQ(font.firstChar, 32);
    EXPECT_EQ(font.lastChar, 126);
    EXPECT_EQ(font.pixHeight, 32);
    EXPECT_EQ(font.ascent, 22);
}

// At the grid's own size (32 high, 'X' 20 wide) every stroke must come back as the Hershey
// source has it, each glyph advanced by its box width.
TEST_F(ModernFont, StrokesAtGridSizeAreTheHersheyStrokes) {
    std::ifstream probe(hersheyRomanSimplex);
    if (!probe) {
        GTEST_SKIP() << hersheyRomanSimplex << " is missing (package hershey-fonts-data)";
    }
    ASSERT_GT(selectFont("t'Modern'h32w20"), 0);
    std::vector<Segment> drawn;
    GlyphSink sink{collectNoPixel, collectSegment, &drawn};
    ASSERT_TRUE(renderFontText(printableAscii().c_str(), 0, 0, sink));
    std::vector<Segment> expected = hersheyTextSegments(hersheyRomanSimplex);
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        ASSERT_EQ(drawn[i], expected[i]) << "segment " << i;
    }
}

// The viewer's labels: at 8 by 6 each letter keeps its shape and its ink stays in its cell
// (drawn at (2, 2), the cell is columns 2..7 and rows 2..9).
TEST_F(ModernFont, LettersAt8By6StayRecognisableInsideTheirCell) {
    ASSERT_GT(selectFont("t'Modern'h8w6b"), 0);
    struct Case {
        const char* text;
        std::vector<std::string> cell;
    } cases[] = {
        {"E", {".#####", ".#....", ".###..", ".#....", ".#....", ".#####", "......", "......"}},
        {"S", {".####.", "#....#", ".###..", "...##.", "#....#", ".####.", "......", "......"}},
        {"C", {"..###.", ".#...#", "#.....", "#.....", ".#...#", "..###.", "......", "......"}},
    };
    for (const Case& c : cases) {
        GlyphGrid grid = renderToGrid(c.text, 12, 12, 2, 2);
        std::vector<std::string> cell = grid.columns(2, 6);
        cell.erase(cell.begin(), cell.begin() + 2);
        cell.resize(8);
        EXPECT_EQ(cell, c.cell) << c.text << "\n" << grid.art();
        int inkInCell = 0;
        for (const std::string& row : cell) {
            inkInCell += static_cast<int>(std::count(row.begin(), row.end(), '#'));
        }
        int ink = 0;
        for (const std::string& row : grid.rows) {
            ink += static_cast<int>(std::count(row.begin(), row.end(), '#'));
        }
        EXPECT_EQ(ink, inkInCell) << c.text << " has ink outside its cell\n" << grid.art();
        EXPECT_EQ(grid.outside, 0);
    }
}
