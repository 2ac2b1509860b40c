#include "vector_font.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr unsigned charSetOem = 255;
constexpr unsigned pitchVariableModern = 0x31; // family 3, modern; variable pitch
constexpr uint8_t penUpMarker = 0x80;          // the next step moves without drawing

// The grid: Hershey y -13 (dot of the i) is the cell's top row, the baseline (Hershey 9) is
// 22 rows down, the lowest descender (Hershey 16) 29, so the cell holds all but the tallest
// brackets and scaled to 8 rows nothing falls below the cell.
constexpr int gridTop = -13;
constexpr int gridHeight = 32;
constexpr int gridAscent = 22;
constexpr int capitalsAndDescenders = 28;
constexpr int gridResolution = 96;
constexpr const char* copyrightText = "Hershey Roman simplex strokes (public domain)";

struct GlyphCode {
    Bytes strokes;
    int advance;
};

bool appendStep(Bytes& out, int dx, int dy, std::string& reason) {
    if (dx < -127 || dx > 127 || dy < -127 || dy > 127) {
        reason = "a stroke step does not fit a signed byte";
        return false;
    }
    out.push_back(static_cast<uint8_t>(static_cast<int8_t>(dx)));
    out.push_back(static_cast<uint8_t>(static_cast<int8_t>(dy)));
    return true;
}

// Steps relative to the pen, which starts at the cell's top left; each stroke begins with a
// pen-up move to its first point.
bool encodeGlyph(const HersheyGlyph& glyph, GlyphCode& code, std::string& reason) {
    code.advance = glyph.right - glyph.left;
    int penX = 0;
    int penY = 0;
    for (const auto& stroke : glyph.strokes) {
        code.strokes.push_back(penUpMarker);
        for (const HersheyPoint& point : stroke) {
            int x = point.x - glyph.left;
            int y = point.y - gridTop;
            if (!appendStep(code.strokes, x - penX, y - penY, reason)) {
                return false;
            }
            penX = x;
            penY = y;
        }
    }
    return true;
}

void writeHeader(Bytes& out, int firstChar, int lastChar, int avgWidth, int maxWidth,
                 size_t bitsOffset, size_t faceOffset) {
    putField(out, fntVersion, fntVersion2);
    putField(out, fntSize, static_cast<uint32_t>(out.size()));
    std::string copyright(copyrightText);
    std::copy(copyright.begin(), copyright.end(), out.begin() + fntCopyright.offset);
    putField(out, fntType, fntTypeVector);
    putField(out, fntPoints, gridHeight * 72 / gridResolution);
    putField(out, fntVertRes, gridResolution);
    putField(out, fntHorizRes, gridResolution);
    putField(out, fntAscent, gridAscent);
    putField(out, fntInternalLeading, gridHeight - capitalsAndDescenders);
    putField(out, fntWeight, 400);
    putField(out, fntCharSet, charSetOem);
    putField(out, fntPixWidth, 0);
    putField(out, fntPixHeight, gridHeight);
    putField(out, fntPitchAndFamily, pitchVariableModern);
    putField(out, fntAvgWidth, static_cast<unsigned>(avgWidth));
    putField(out, fntMaxWidth, static_cast<unsigned>(maxWidth));
    putField(out, fntFirstChar, static_cast<unsigned>(firstChar));
    putField(out, fntLastChar, static_cast<unsigned>(lastChar));
    putField(out, fntDefaultChar, static_cast<unsigned>('?' - firstChar));
    putField(out, fntBreakChar, static_cast<unsigned>(' ' - firstChar));
    putField(out, fntFace, static_cast<uint32_t>(faceOffset));
    putField(out, fntBitsOffset, static_cast<uint32_t>(bitsOffset));
}

} // namespace

bool buildVectorFont(const std::vector<HersheyGlyph>& glyphs, int firstChar, int lastChar,
                     const std::string& face, Bytes& resource, std::string& reason) {
    int count = lastChar - firstChar + 1;
    if (firstChar > ' ' || lastChar < 'X' || lastChar > 255 ||
        glyphs.size() < static_cast<size_t>(count)) {
        reason = "the font file does not have a glyph for every character from " +
                 std::to_string(firstChar) + " to " + std::to_string(lastChar);
        return false;
    }
    std::vector<GlyphCode> codes(static_cast<size_t>(count));
    int maxWidth = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        if (!encodeGlyph(glyphs[i], codes[i], reason)) {
            return false;
        }
        maxWidth = std::max(maxWidth, codes[i].advance);
    }
    // Variable pitch: per entry a 16-bit offset from the stroke data's start and a 16-bit
    // advance; the one past the last character is the blank absolute space.
    size_t bitsOffset =
        fntHeaderSize2 + static_cast<size_t>(count + 1) * vectorGlyphEntrySizeVariable;
    resource.assign(bitsOffset, 0);
    for (size_t i = 0; i <= codes.size(); ++i) {
        size_t entry = fntHeaderSize2 + i * vectorGlyphEntrySizeVariable;
        put16(resource, entry, static_cast<unsigned>(resource.size() - bitsOffset));
        const GlyphCode& code = codes[i < codes.size() ? i : static_cast<size_t>(' ' - firstChar)];
        put16(resource, entry + 2, static_cast<unsigned>(code.advance));
        if (i < codes.size()) {
            resource.insert(resource.end(), code.strokes.begin(), code.strokes.end());
        }
    }
    size_t faceOffset = resource.size();
    appendText(resource, face);
    if (resource.size() > 0xFFFF) {
        reason = "the strokes need more than 64 KiB";
        return false;
    }
    writeHeader(resource, firstChar, lastChar, codes[static_cast<size_t>('X' - firstChar)].advance,
                maxWidth, bitsOffset, faceOffset);
    return true;
}
