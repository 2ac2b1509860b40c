#include "font_render.h"

#include "font_glyph.h"
#include "font_registry.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Raster glyphs sit on whole pixels, from the rounded start.
void renderRaster(const FontFace& font, const char* text, double x, double y,
                  const GlyphSink& sink) {
    int left = static_cast<int>(std::lround(x));
    int top = static_cast<int>(std::lround(y));
    for (const char* at = text; *at != '\0'; ++at) {
        const FontGlyph& glyph = glyphFor(font, static_cast<unsigned char>(*at));
        for (int row = 0; row < font.pixHeight; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                if (rasterGlyphPixel(font, glyph, column, row)) {
                    sink.pixel(sink.context, left + column, top + row);
                }
            }
        }
        left += glyph.width;
    }
}

// The strokes of the glyphs of the last vector font drawn, each decoded when first drawn. The
// font is held, so the cache can never speak of a font that has been freed.
struct StrokeCache {
    std::shared_ptr<const FontFace> font;
    std::vector<std::vector<GridLine>> lines; // by glyph index
    std::vector<bool> decoded;
};

const std::vector<GridLine>& cachedGlyphLines(const std::shared_ptr<const FontFace>& font,
                                              const FontGlyph& glyph) {
    static StrokeCache cache;
    if (cache.font != font) {
        cache.font = font;
        cache.lines.assign(font->glyphs.size(), {});
        cache.decoded.assign(font->glyphs.size(), false);
    }
    auto index = static_cast<size_t>(&glyph - font->glyphs.data());
    if (!cache.decoded[index]) {
        cache.lines[index] = vectorGlyphLines(*font, glyph);
        cache.decoded[index] = true;
    }
    return cache.lines[index];
}

void renderVector(const CurrentFont& current, const char* text, double x, double y,
                  const GlyphSink& sink) {
    const FontFace& font = *current.font;
    for (const char* at = text; *at != '\0'; ++at) {
        const FontGlyph& glyph = glyphFor(font, static_cast<unsigned char>(*at));
        for (const GridLine& line : cachedGlyphLines(current.font, glyph)) {
            sink.line(sink.context, x + line.x0 * current.scaleX, y + line.y0 * current.scaleY,
                      x + line.x1 * current.scaleX, y + line.y1 * current.scaleY);
        }
        x += glyph.width * current.scaleX;
    }
}

} // namespace

bool renderFontText(const char* text, double x, double y, const GlyphSink& sink) {
    const CurrentFont& current = currentFont();
    if (!current.font || text == nullptr) {
        return false;
    }
    if (current.font->vector) {
        renderVector(current, text, x, y, sink);
    } else {
        renderRaster(*current.font, text, x, y, sink);
    }
    return true;
}
