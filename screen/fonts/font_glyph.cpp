#include "font_glyph.h"

namespace {

constexpr int penUpByte = -128;
constexpr int penUpWide = -32768;

// Reads the stroke values of one glyph, bytes or 16-bit, as signed numbers.
struct StrokeValues {
    const uint8_t* at;
    const uint8_t* end;
    bool wide;

    bool next(int& value) {
        size_t step = wide ? 2 : 1;
        if (static_cast<size_t>(end - at) < step) {
            return false;
        }
        value = wide ? static_cast<int16_t>(at[0] | (at[1] << 8)) : static_cast<int8_t>(at[0]);
        at += step;
        return true;
    }
};

} // namespace

const FontGlyph& glyphFor(const FontFace& font, unsigned char code) {
    size_t blank = font.glyphs.size() - 1;
    size_t index = blank;
    if (code >= font.firstChar && code <= font.lastChar) {
        index = size_t{code} - font.firstChar;
    } else if (font.defaultChar < blank) {
        index = font.defaultChar;
    }
    return font.glyphs[index];
}

bool rasterGlyphPixel(const FontFace& font, const FontGlyph& glyph, int x, int y) {
    if (x < 0 || y < 0 || x >= glyph.width || y >= font.pixHeight) {
        return false;
    }
    size_t at = static_cast<size_t>(x / 8) * font.pixHeight + static_cast<size_t>(y);
    if (at >= glyph.size) {
        return false;
    }
    return (font.bytes[glyph.offset + at] & (0x80 >> (x % 8))) != 0;
}

std::vector<GridLine> vectorGlyphLines(const FontFace& font, const FontGlyph& glyph) {
    std::vector<GridLine> lines;
    const uint8_t* start = font.bytes.data() + glyph.offset;
    StrokeValues values{start, start + glyph.size, font.wideCoordinates};
    int marker = font.wideCoordinates ? penUpWide : penUpByte;
    int x = 0;
    int y = 0;
    bool penUp = false;
    int dx = 0;
    int dy = 0;
    while (values.next(dx)) {
        if (dx == marker) {
            penUp = true;
            continue;
        }
        if (!values.next(dy)) {
            break;
        }
        if (!penUp) {
            lines.push_back({x, y, x + dx, y + dy});
        }
        x += dx;
        y += dy;
        penUp = false;
    }
    return lines;
}
