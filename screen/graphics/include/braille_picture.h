#pragma once
// The frame buffer as braille text, one dot per pixel in the palette's own colours, and the
// colour codes of each terminal depth.

#include "frame_buffer.h"

#include <string>

enum class ColourDepth {
    eight,      // SGR 30-37, bright colours bold
    sixteen,    // SGR 30-37 and 90-97
    indexed256, // SGR 38;5;N with the first sixteen entries
    trueColour, // SGR 38;2;R;G;B
};

// The SGR parameters that make a PC palette colour the foreground at that depth.
std::string foregroundCodes(int pcColour, ColourDepth depth);

// What a cell with ink is written as: the braille pattern of its pixels, or, for a terminal
// that does not take UTF-8, the ASCII character nearest their shape ('-', '|', '/', ...).
enum class CellGlyphs {
    braille,
    ascii,
};

// The cells of a columns by rows picture: each holds the 2 by 4 pixels below and right of
// (2 * column, 4 * row), pixels off the buffer black. A cell with a non-black pixel is its glyph
// (in braille U+2800 plus the bits of those pixels), in the colour most of them have (ties: the
// highest index); an empty cell is a blank. Each row starts with a cursor move to its first
// cell; the background is the terminal's black throughout, a foreground is written only where
// it changes.
std::string encodeCells(const FrameBuffer& buffer, int columns, int rows, ColourDepth depth,
                        CellGlyphs glyphs);
// The frame buffer as the braille text the terminal surface would draw for a terminal of that
// many cells (256 colours, no terminal needed); for benchmarks and tests.
std::string brailleTerminalPicture(int columns, int rows);

inline std::string encodeBraille(const FrameBuffer& buffer, int columns, int rows,
                                 ColourDepth depth) {
    return encodeCells(buffer, columns, rows, depth, CellGlyphs::braille);
}
