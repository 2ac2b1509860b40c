#pragma once
// Glyphs of a Hershey stroke font in the .jhf text form.

#include <string>
#include <vector>

struct HersheyPoint {
    int x; // right of the glyph's origin
    int y; // below the glyph's origin
};

struct HersheyGlyph {
    int left;  // left edge of the glyph's box, relative to the origin
    int right; // right edge
    std::vector<std::vector<HersheyPoint>> strokes; // each drawn as one pen-down polyline
};

// Reads every glyph of the file's text in order; false with a reason when a record is broken.
bool parseHersheyGlyphs(const std::string& text, std::vector<HersheyGlyph>& glyphs,
                        std::string& reason);
