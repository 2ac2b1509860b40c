#include "glyph_grid.h"

#include <algorithm>
#include <cmath>

namespace {

void gridPixel(void* context, int x, int y) {
    static_cast<GlyphGrid*>(context)->set(x, y);
}

// One pixel per step along the longer axis, each the pixel holding the point.
void gridLine(void* context, double x0, double y0, double x1, double y1) {
    auto* grid = static_cast<GlyphGrid*>(context);
    int steps = static_cast<int>(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))));
    for (int i = 0; i <= steps; ++i) {
        double t = steps == 0 ? 0 : static_cast<double>(i) / steps;
        grid->set(static_cast<int>(std::floor(x0 + (x1 - x0) * t)),
                  static_cast<int>(std::floor(y0 + (y1 - y0) * t)));
    }
}

} // namespace

GlyphGrid::GlyphGrid(int gridWidth, int gridHeight)
    : width(gridWidth), height(gridHeight),
      rows(static_cast<size_t>(gridHeight), std::string(static_cast<size_t>(gridWidth), '.')) {}

GlyphSink GlyphGrid::sink() {
    return GlyphSink{gridPixel, gridLine, this};
}

void GlyphGrid::set(int x, int y) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        ++outside;
        return;
    }
    rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
}

std::vector<std::string> GlyphGrid::columns(int left, int count) const {
    std::vector<std::string> out;
    for (const std::string& row : rows) {
        out.push_back(row.substr(static_cast<size_t>(left), static_cast<size_t>(count)));
    }
    return out;
}

std::string GlyphGrid::art() const {
    std::string out;
    for (const std::string& row : rows) {
        out += row + "\n";
    }
    return out;
}

GlyphGrid renderToGrid(const char* text, int width, int height, double x, double y) {
    GlyphGrid grid(width, height);
    renderFontText(text, x, y, grid.sink());
    return grid;
}
