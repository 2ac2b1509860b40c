#pragma once
// A small pixel grid the font renderer draws into, shown as text art ('#' set, '.' clear).

#include "font_render.h"

#include <string>
#include <vector>

struct GlyphGrid {
    int width;
    int height;
    std::vector<std::string> rows;
    int outside = 0; // pixels that fell off the grid

    GlyphGrid(int gridWidth, int gridHeight);
    GlyphSink sink();
    void set(int x, int y);
    // Columns [left, left + count) of every row.
    std::vector<std::string> columns(int left, int count) const;
    std::string art() const;
};

// Draws text in the current font with its top left at (x, y) of a fresh grid.
GlyphGrid renderToGrid(const char* text, int width, int height, double x = 0, double y = 0);
