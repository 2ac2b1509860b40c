#pragma once
// The font files the tests read: Debian's fonts-wine raster fonts and the generated Modern.fon.

#include "font_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using FontBytes = std::vector<uint8_t>;

std::string wineFontPath(const std::string& name);
bool haveWineFonts();
std::string modernFonPath();

// File offset and length of the font resources of a .FON, in the order of its resource table.
struct ResourceSpan {
    size_t offset;
    size_t length;
};
std::vector<ResourceSpan> fontResources(const FontBytes& file);

// Decodes a copy of exactly these bytes on the heap, so a read past them is a sanitizer error.
FontFileStatus readExactCopy(const FontBytes& bytes, std::vector<FontFace>& fonts);

inline void poke16(FontBytes& bytes, size_t at, unsigned value) {
    bytes.at(at) = static_cast<uint8_t>(value);
    bytes.at(at + 1) = static_cast<uint8_t>(value >> 8);
}

inline void poke32(FontBytes& bytes, size_t at, uint32_t value) {
    poke16(bytes, at, value & 0xFFFF);
    poke16(bytes, at + 2, value >> 16);
}

inline unsigned peek16(const FontBytes& bytes, size_t at) {
    return static_cast<unsigned>(bytes.at(at)) | (static_cast<unsigned>(bytes.at(at + 1)) << 8);
}
