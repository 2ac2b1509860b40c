// The terminal pictures of frame buffers with known pixels, compared with the characters and
// codes written out: braille at each colour depth, and sixels.

#include "braille_picture.h"
#include "sixel_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

FrameBuffer blankBuffer(int width, int height) {
    FrameBuffer buffer;
    buffer.width = width;
    buffer.height = height;
    buffer.pixels.assign(static_cast<size_t>(width * height), 0);
    return buffer;
}

void set(FrameBuffer& buffer, int x, int y, uint8_t colour) {
    buffer.pixels[static_cast<size_t>(y * buffer.width + x)] = colour;
}

const ColourDepth depths[] = {ColourDepth::eight, ColourDepth::sixteen, ColourDepth::indexed256,
                              ColourDepth::trueColour};

// Each PC colour's foreground code at 8, 16, 256 colours and in 24 bits.
struct ColourCodes {
    int colour;
    const char* codes[4];
};

const ColourCodes colourCodes[] = {
    {1, {"\x1b[22;34m", "\x1b[34m", "\x1b[38;5;4m", "\x1b[38;2;0;0;170m"}},
    {2, {"\x1b[22;32m", "\x1b[32m", "\x1b[38;5;2m", "\x1b[38;2;0;170;0m"}},
    {3, {"\x1b[22;36m", "\x1b[36m", "\x1b[38;5;6m", "\x1b[38;2;0;170;170m"}},
    {4, {"\x1b[22;31m", "\x1b[31m", "\x1b[38;5;1m", "\x1b[38;2;170;0;0m"}},
    {5, {"\x1b[22;35m", "\x1b[35m", "\x1b[38;5;5m", "\x1b[38;2;170;0;170m"}},
    {6, {"\x1b[22;33m", "\x1b[33m", "\x1b[38;5;3m", "\x1b[38;2;170;85;0m"}},
    {7, {"\x1b[22;37m", "\x1b[37m", "\x1b[38;5;7m", "\x1b[38;2;170;170;170m"}},
    {8, {"\x1b[1;30m", "\x1b[90m", "\x1b[38;5;8m", "\x1b[38;2;85;85;85m"}},
    {9, {"\x1b[1;34m", "\x1b[94m", "\x1b[38;5;12m", "\x1b[38;2;85;85;255m"}},
    {10, {"\x1b[1;32m", "\x1b[92m", "\x1b[38;5;10m", "\x1b[38;2;85;255;85m"}},
    {11, {"\x1b[1;36m", "\x1b[96m", "\x1b[38;5;14m", "\x1b[38;2;85;255;255m"}},
    {12, {"\x1b[1;31m", "\x1b[91m", "\x1b[38;5;9m", "\x1b[38;2;255;85;85m"}},
    {13, {"\x1b[1;35m", "\x1b[95m", "\x1b[38;5;13m", "\x1b[38;2;255;85;255m"}},
    {14, {"\x1b[1;33m", "\x1b[93m", "\x1b[38;5;11m", "\x1b[38;2;255;255;85m"}},
    {15, {"\x1b[1;37m", "\x1b[97m", "\x1b[38;5;15m", "\x1b[38;2;255;255;255m"}},
};

// A horizontal line along the top pixel row of two cells and a vertical line down the left
// pixel column of two rows of cells: one colour code, then the dots of one pixel line only.
TEST(BraillePicture, LinesOfEveryColourAtEveryDepth) {
    for (const ColourCodes& c : colourCodes) {
        for (size_t d = 0; d < 4; ++d) {
            FrameBuffer across = blankBuffer(4, 4);
            for (int x = 0; x < 4; ++x) {
                set(across, x, 0, static_cast<uint8_t>(c.colour));
            }
            EXPECT_EQ(encodeBraille(across, 2, 1, depths[d]),
                      std::string("\x1b[40m\x1b[1;1H") + c.codes[d] + "⠉⠉")
                << "colour " << c.colour << " depth " << d;
            FrameBuffer down = blankBuffer(2, 8);
            for (int y = 0; y < 8; ++y) {
                set(down, 0, y, static_cast<uint8_t>(c.colour));
            }
            EXPECT_EQ(encodeBraille(down, 1, 2, depths[d]),
                      std::string("\x1b[40m\x1b[1;1H") + c.codes[d] + "⡇\x1b[2;1H⡇")
                << "colour " << c.colour << " depth " << d;
        }
    }
}

// One dot in each of a cell's eight places gives that place's braille dot and nothing else.
TEST(BraillePicture, EachPixelOfACellIsItsOwnDot) {
    struct DotCase {
        int x, y;
        const char* cell;
    };
    const DotCase dots[] = {{0, 0, "⠁"}, {0, 1, "⠂"}, {0, 2, "⠄"}, {0, 3, "⡀"},
                            {1, 0, "⠈"}, {1, 1, "⠐"}, {1, 2, "⠠"}, {1, 3, "⢀"}};
    for (const DotCase& dot : dots) {
        FrameBuffer buffer = blankBuffer(2, 4);
        set(buffer, dot.x, dot.y, 7);
        EXPECT_EQ(encodeBraille(buffer, 1, 1, ColourDepth::indexed256),
                  std::string("\x1b[40m\x1b[1;1H\x1b[38;5;7m") + dot.cell)
            << dot.x << "," << dot.y;
    }
}

// Two colours in one cell: the colour most of its dots have, on a tie the higher index; every
// dot lit whatever its colour; an empty cell is a blank on black; a colour is written again only
// where it changes.
TEST(BraillePicture, MixedCellsTakeTheMostCommonColourAndEmptyCellsAreBlank) {
    FrameBuffer buffer = blankBuffer(8, 4);
    set(buffer, 0, 0, 4); // cell 0: three red dots and one blue
    set(buffer, 0, 1, 4);
    set(buffer, 1, 0, 4);
    set(buffer, 1, 3, 1);
    set(buffer, 2, 0, 2); // cell 1: two green and two cyan, a tie
    set(buffer, 3, 0, 2);
    set(buffer, 2, 3, 3);
    set(buffer, 3, 3, 3);
    set(buffer, 7, 3, 3); // cell 2 empty; cell 3 one cyan dot, the same colour again
    EXPECT_EQ(encodeBraille(buffer, 4, 1, ColourDepth::sixteen),
              "\x1b[40m\x1b[1;1H\x1b[31m⢋\x1b[36m⣉ ⢀");
    EXPECT_EQ(encodeBraille(buffer, 4, 1, ColourDepth::eight),
              "\x1b[40m\x1b[1;1H\x1b[22;31m⢋\x1b[22;36m⣉ ⢀");
}

// Cells beyond the buffer are blank; pixels beyond the cells asked for are not shown.
TEST(BraillePicture, BufferAndCellsOfDifferentSizes) {
    FrameBuffer buffer = blankBuffer(3, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 3; ++x) {
            set(buffer, x, y, 15);
        }
    }
    EXPECT_EQ(encodeBraille(buffer, 3, 2, ColourDepth::indexed256),
              "\x1b[40m\x1b[1;1H\x1b[38;5;15m⣿⡇ \x1b[2;1H⠉⠁ ");
    EXPECT_EQ(encodeBraille(buffer, 1, 1, ColourDepth::indexed256),
              "\x1b[40m\x1b[1;1H\x1b[38;5;15m⣿");
}

// For a terminal without UTF-8 each cell is the ASCII character nearest its dots' shape, drawn
// as "x y" pixels of the 2 by 4 cell.
TEST(AsciiPicture, EachCellIsTheCharacterNearestItsShape) {
    struct ShapeCase {
        const char* name;
        std::vector<std::pair<int, int>> pixels;
        char glyph;
    };
    const ShapeCase shapes[] = {
        {"one dot at the top", {{1, 0}}, '\''},
        {"one dot lower down", {{0, 2}}, '.'},
        {"a column", {{0, 0}, {0, 1}, {0, 2}, {0, 3}}, '|'},
        {"half a column", {{1, 1}, {1, 2}}, '|'},
        {"a row", {{0, 1}, {1, 1}}, '-'},
        {"two rows", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, '-'},
        {"the bottom row", {{0, 3}, {1, 3}}, '_'},
        {"down to the right", {{0, 0}, {0, 1}, {1, 2}, {1, 3}}, '\\'},
        {"up to the right", {{0, 3}, {1, 1}, {1, 0}}, '/'},
        {"a corner", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}}, '+'},
        {"every dot", {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}}, '+'},
    };
    for (const ShapeCase& shape : shapes) {
        FrameBuffer buffer = blankBuffer(4, 4);
        for (auto [x, y] : shape.pixels) {
            set(buffer, x, y, 10);
        }
        EXPECT_EQ(encodeCells(buffer, 2, 1, ColourDepth::indexed256, CellGlyphs::ascii),
                  std::string("\x1b[40m\x1b[1;1H\x1b[38;5;10m") + shape.glyph + " ")
            << shape.name;
    }
}

const std::string sixelPalette =
    "#0;2;0;0;0#1;2;0;0;67#2;2;0;67;0#3;2;0;67;67#4;2;67;0;0#5;2;67;0;67#6;2;67;33;0"
    "#7;2;67;67;67#8;2;33;33;33#9;2;33;33;100#10;2;33;100;33#11;2;33;100;100#12;2;100;33;33"
    "#13;2;100;33;100#14;2;100;100;33#15;2;100;100;100";

// Sixels: the sixteen palette colours as registers, each band of six rows colour by colour with
// black drawn too, a last band cut short, runs of four or more repeated, trailing empty sixels
// left out.
TEST(SixelPicture, PaletteColoursBandByBand) {
    FrameBuffer small = blankBuffer(3, 7);
    for (int y = 0; y < 7; ++y) {
        set(small, 0, y, 4);
    }
    set(small, 2, 6, 15);
    EXPECT_EQ(encodeSixels(small),
              "\x1bP0;1;0q\"1;1;3;7" + sixelPalette + "#0?~~$#4~$-#0?@$#4@$#15??@$\x1b\\");
    FrameBuffer row = blankBuffer(10, 6);
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 6; ++y) {
            set(row, x, y, 7);
        }
    }
    set(row, 9, 0, 0);
    EXPECT_EQ(encodeSixels(row), "\x1bP0;1;0q\"1;1;10;6" + sixelPalette + "#0!9?@$#7!9~}$\x1b\\");
}

// Each band names only the colours it holds, whatever the others hold; an index counts by its
// low four bits, as the palette takes it.
TEST(SixelPicture, BandsNameOnlyTheirOwnColours) {
    FrameBuffer bands = blankBuffer(2, 12);
    set(bands, 0, 0, 0x13);
    set(bands, 1, 7, 5);
    EXPECT_EQ(encodeSixels(bands),
              "\x1bP0;1;0q\"1;1;2;12" + sixelPalette + "#0}~$#3@$-#0~|$#5?A$\x1b\\");
}

} // namespace
