#include "vector_font.h"

#include <algorithm>
#include <cstddef>

namespace {

// Header fields of an FNT version 0x200 font, as offsets from the resource's first byte.
constexpr size_t fVersion = 0x00;         // 16: format version
constexpr size_t fSize = 0x02;            // 32: bytes of the whole resource
constexpr size_t fCopyright = 0x06;       // 60 bytes of text
constexpr size_t fType = 0x42;            // 16: bit 0 set for a vector font
constexpr size_t fPoints = 0x44;          // 16: nominal size in points
constexpr size_t fVertRes = 0x46;         // 16: dots per inch the grid was made for
constexpr size_t fHorizRes = 0x48;        // 16
constexpr size_t fAscent = 0x4A;          // 16: cell top to baseline, in grid units
constexpr size_t fInternalLeading = 0x4C; // 16: cell space beyond capitals and descenders
constexpr size_t fWeight = 0x53;          // 16: 400 is regular
constexpr size_t fCharSet = 0x55;         // 8
constexpr size_t fPixWidth = 0x56;        // 16: 0 for variable pitch
constexpr size_t fPixHeight = 0x58;       // 16: grid height
constexpr size_t fPitchAndFamily = 0x5A;  // 8: bit 0 variable pitch, family in the high nibble
constexpr size_t fAvgWidth = 0x5B;        // 16: advance of 'X' for variable pitch
constexpr size_t fMaxWidth = 0x5D;        // 16: widest advance
constexpr size_t fFirstChar = 0x5F;       // 8
constexpr size_t fLastChar = 0x60;        // 8
constexpr size_t fDefaultChar = 0x61;     // 8: counted from the first character
constexpr size_t fBreakChar = 0x62;       // 8: counted from the first character
constexpr size_t fFace = 0x69;            // 32: offset of the NUL-ended face name
constexpr size_t fBitsOffset = 0x71;      // 32: start of the stroke data
constexpr size_t headerSize = 0x76;       // the table of glyphs follows at once

constexpr unsigned versionTwo = 0x200;
constexpr unsigned typeVector = 0x01;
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
    put16(out, fVersion, versionTwo);
    put32(out, fSize, static_cast<uint32_t>(out.size()));
    std::string copyright(copyrightText);
    std::copy(copyright.begin(), copyright.end(), out.begin() + fCopyright);
    put16(out, fType, typeVector);
    put16(out, fPoints, gridHeight * 72 / gridResolution);
    put16(out, fVertRes, gridResolution);
    put16(out, fHorizRes, gridResolution);
    put16(out, fAscent, gridAscent);
    put16(out, fInternalLeading, gridHeight - capitalsAndDescenders);
    put16(out, fWeight, 400);
    put8(out, fCharSet, charSetOem);
    put16(out, fPixWidth, 0);
    put16(out, fPixHeight, gridHeight);
    put8(out, fPitchAndFamily, pitchVariableModern);
    put16(out, fAvgWidth, static_cast<unsigned>(avgWidth));
    put16(out, fMaxWidth, static_cast<unsigned>(maxWidth));
    put8(out, fFirstChar, static_cast<unsigned>(firstChar));
    put8(out, fLastChar, static_cast<unsigned>(lastChar));
    put8(out, fDefaultChar, static_cast<unsigned>('?' - firstChar));
    put8(out, fBreakChar, static_cast<unsigned>(' ' - firstChar));
    put32(out, fFace, static_cast<uint32_t>(faceOffset));
    put32(out, fBitsOffset, static_cast<uint32_t>(bitsOffset));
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
    size_t bitsOffset = headerSize + static_cast<size_t>(count + 1) * 4;
    resource.assign(bitsOffset, 0);
    for (size_t i = 0; i <= codes.size(); ++i) {
        size_t entry = headerSize + i * 4;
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
