#pragma once
// Fonts of a Windows font file: a .FON (a 16-bit NE executable whose resources hold FNT fonts)
// or a bare .FNT. Every offset and count is checked against the bytes at hand when the file is
// read, so the glyph access later needs no file-given position it has not seen checked.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One character's entry of the glyph table, checked to lie inside the resource.
struct FontGlyph {
    uint32_t offset; // first byte of the glyph's bitmap or strokes in the resource
    uint32_t size;   // bytes from there
    uint16_t width;  // advance in pixels (raster) or grid units (vector)
};

// One FNT font resource with the header fields the selection and drawing use.
struct FontFace {
    std::vector<uint8_t> bytes; // the resource, dfSize bytes
    std::string face;           // dfFace: the typeface name
    uint16_t version;           // 0x100, 0x200 or 0x300
    bool vector;                // stroke font, else bitmap
    bool wideCoordinates;       // vector: 16-bit stroke values instead of bytes
    uint16_t points;            // nominal size in points
    uint16_t ascent;            // cell top to baseline
    uint16_t pixWidth;          // raster: width of every glyph, 0 when variable; vector: grid width
    uint16_t pixHeight;         // raster: rows; vector: grid height
    uint16_t avgWidth;          // width of 'X' for variable pitch
    uint16_t maxWidth;          // widest glyph
    uint16_t weight;            // 400 regular, 700 bold
    uint8_t italic;             // nonzero for an italic face
    uint8_t charSet;            // 0 ANSI, 255 OEM
    uint8_t pitchAndFamily;     // bit 0: variable pitch; high nibble the family
    uint8_t firstChar;          // code of the first glyph
    uint8_t lastChar;           // code of the last glyph
    uint8_t defaultChar;        // glyph drawn for codes outside the font, counted from firstChar
    std::vector<FontGlyph> glyphs; // lastChar - firstChar + 2, the last a blank space
};

enum class FontFileStatus {
    ok,         // one or more fonts read
    noFonts,    // a well-formed file without font resources
    cannotRead, // missing, unreadable or too large to be a font file
    malformed,  // not a font file, or an offset, count or size out of range
};

// Checks and decodes the fonts of a whole file's bytes; on any failure `fonts` is left empty.
FontFileStatus readFontFileBytes(const uint8_t* data, size_t size, std::vector<FontFace>& fonts);

// Reads the named file whole (it is small) and decodes it.
FontFileStatus readFontFile(const char* path, std::vector<FontFace>& fonts);
