#include "font_files.h"
#include "font_registry.h"
#include "font_render.h"
#include "screen.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The exclamation mark of the format's documentation, 10 by 24: pen-up value, then steps.
constexpr int penUp = 1000;
const std::vector<int> exclamationSteps = {penUp, 5,  4,     -1, 2, 1, 12, 1,     -12,
                                           -1,    -2, penUp, 0,  2, 0, 6,  penUp, 0,
                                           11,    -1, 1,     1,  1, 1, -1, -1,    -1};

struct Segment {
    double x0, y0, x1, y1;
    bool operator==(const Segment&) const = default;
};

// Its drawn segments as the documentation describes the pen's path, from a cell at x.
std::vector<Segment> exclamationSegments(double x) {
    return {{x + 5, 4, x + 4, 6},   {x + 4, 6, x + 5, 18},  {x + 5, 18, x + 6, 6},
            {x + 6, 6, x + 5, 4},   {x + 5, 6, x + 5, 12},  {x + 5, 23, x + 4, 24},
            {x + 4, 24, x + 5, 25}, {x + 5, 25, x + 6, 24}, {x + 6, 24, x + 5, 23}};
}

// A bare fixed-pitch vector font holding only '!': the table has offsets only, from the
// stroke data's start; the coordinates are 16-bit when the grid is taller than 128.
FontBytes exclamationFont(unsigned version, bool wide) {
    size_t header = version == 0x100 ? 117 : 118;
    FontBytes strokes;
    for (int step : exclamationSteps) {
        int value = step == penUp ? (wide ? -32768 : -128) : step;
        strokes.push_back(static_cast<uint8_t>(value & 0xFF));
        if (wide) {
            strokes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
        }
    }
    FontBytes font(header + 4, 0);
    poke16(font, header + 2, static_cast<unsigned>(strokes.size())); // the blank space after
    size_t bits = font.size();
    font.insert(font.end(), strokes.begin(), strokes.end());
    size_t face = font.size();
    for (char c : std::string("Doc")) {
        font.push_back(static_cast<uint8_t>(c));
    }
    font.push_back(0);
    poke16(font, 0x00, version);
    poke32(font, 0x02, static_cast<uint32_t>(font.size()));
    poke16(font, 0x42, 1);               // vector
    poke16(font, 0x4A, 18);              // ascent
    poke16(font, 0x56, 10);              // fixed pitch, grid width
    poke16(font, 0x58, wide ? 240 : 24); // grid height
    poke16(font, 0x5B, 10);              // average width
    poke16(font, 0x5D, 10);              // widest
    font[0x5F] = '!';
    font[0x60] = '!';
    poke32(font, 0x69, static_cast<uint32_t>(face));
    poke32(font, 0x71, static_cast<uint32_t>(bits));
    return font;
}

void collectSegment(void* context, double x0, double y0, double x1, double y1) {
    static_cast<std::vector<Segment>*>(context)->push_back({x0, y0, x1, y1});
}

void noPixel(void*, int, int) {
    ADD_FAILURE() << "a vector font drew a pixel";
}

} // namespace

TEST(VectorFontLayouts, FixedPitchStrokesDrawThePathTheFormatDescribes) {
    struct Case {
        const char* name;
        unsigned version;
        bool wide;
        const char* options; // scale 1: the grid's own size
    } cases[] = {
        {"version 0x100, byte steps", 0x100, false, "t'Doc'h24w10"},
        {"version 0x200, byte steps", 0x200, false, "t'Doc'h24w10"},
        {"version 0x200, 16-bit steps", 0x200, true, "t'Doc'h240w10"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forgetFonts();
        writeFileBytes(dir.file("doc.fnt"), exclamationFont(c.version, c.wide));
        ASSERT_EQ(registerFonts(dir.file("doc.fnt").c_str()), 1);
        ASSERT_GT(selectFont(c.options), 0);
        std::vector<Segment> drawn;
        ASSERT_TRUE(renderFontText("!!", 0, 0, GlyphSink{noPixel, collectSegment, &drawn}));
        std::vector<Segment> expected = exclamationSegments(0);
        for (const Segment& s : exclamationSegments(10)) {
            expected.push_back(s);
        }
        EXPECT_EQ(drawn, expected);
    }
    forgetFonts();
}
