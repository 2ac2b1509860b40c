#pragma once
// The glyphs of a read font: bitmaps of raster fonts, strokes of vector fonts.

#include "font_file.h"

#include <cstddef>
#include <vector>

// The glyph table entry drawn for a character: its own, else the font's default character,
// else the blank space after the last character.
const FontGlyph& glyphFor(const FontFace& font, unsigned char code);

// Raster: whether pixel (x, y) of the glyph is set; row 0 is the top of the cell.
bool rasterGlyphPixel(const FontFace& font, const FontGlyph& glyph, int x, int y);

// A drawn stroke segment in grid units, x to the right and y down from the cell's top left.
struct GridLine {
    int x0, y0, x1, y1;
};

// Vector: the glyph's drawn segments, pen-up moves left out.
std::vector<GridLine> vectorGlyphLines(const FontFace& font, const FontGlyph& glyph);
