#pragma once
// Glyph output of the current font, for drawFontText and the tests: raster glyphs come out as
// pixels, vector glyphs as line segments, both in pixel coordinates.

struct GlyphSink {
    void (*pixel)(void* context, int x, int y);
    void (*line)(void* context, double x0, double y0, double x1, double y1);
    void* context;
};

// Renders text in the current font with the top left of the text at pixel (x, y); returns
// false, drawing nothing, when no font is current.
bool renderFontText(const char* text, double x, double y, const GlyphSink& sink);
