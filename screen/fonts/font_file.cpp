#include "font_file.h"

#include <cstdio>

namespace {

// Larger than any font file; a bigger file is refused before it fills memory.
constexpr size_t maxFontFileSize = size_t{8} << 20;

// Bounds-checked little-endian reads of one stretch of bytes: a read outside it yields 0 and
// clears `ok`, so a group of reads is checked once at its end.
struct ByteReader {
    const uint8_t* data;
    size_t size;
    bool ok = true;

    bool has(size_t at, size_t count) const { return at <= size && count <= size - at; }
    uint32_t u8(size_t at) {
        if (!has(at, 1)) {
            ok = false;
            return 0;
        }
        return data[at];
    }
    uint32_t u16(size_t at) { return u8(at) | (u8(at + 1) << 8); }
    uint32_t u32(size_t at) { return u16(at) | (u16(at + 2) << 16); }
    ByteReader slice(size_t at, size_t count) {
        if (!has(at, count)) {
            ok = false;
            return {data, 0, false};
        }
        return {data + at, count, true};
    }
};

// MZ header and NE header fields.
constexpr uint32_t mzMagic = 0x5A4D;     // "MZ" at 0
constexpr size_t mzNeOffset = 0x3C;      // 32: file offset of the NE header
constexpr uint32_t neMagic = 0x454E;     // "NE" at the NE header's start
constexpr size_t neResourceTable = 0x24; // 16: resource table, from the NE header
constexpr size_t neResidentNames = 0x26; // 16: resident-name table, ends the resource table
constexpr uint32_t maxAlignShift = 16;   // a larger resource alignment shift is corrupt
constexpr uint32_t typeFont = 0x8008;    // resource type of an FNT font
constexpr size_t resourceTypeHead = 8;   // type ID 16, count 16, reserved 32
constexpr size_t resourceEntrySize = 12; // offset, length, flags, ID, handle, usage (16 each)

// FNT header fields, offsets from the resource's first byte.
constexpr size_t fVersion = 0x00;        // 16: 0x100, 0x200, 0x300
constexpr size_t fSize = 0x02;           // 32: bytes of the whole resource
constexpr size_t fType = 0x42;           // 16: bit 0 vector; 0x04 glyphs elsewhere
constexpr size_t fPoints = 0x44;         // 16: nominal point size
constexpr size_t fAscent = 0x4A;         // 16: cell top to baseline
constexpr size_t fItalic = 0x50;         // 8
constexpr size_t fWeight = 0x53;         // 16
constexpr size_t fCharSet = 0x55;        // 8
constexpr size_t fPixWidth = 0x56;       // 16: fixed glyph width (0 variable) or grid width
constexpr size_t fPixHeight = 0x58;      // 16: rows or grid height
constexpr size_t fPitchAndFamily = 0x5A; // 8: bit 0 variable pitch
constexpr size_t fAvgWidth = 0x5B;       // 16
constexpr size_t fMaxWidth = 0x5D;       // 16
constexpr size_t fFirstChar = 0x5F;      // 8
constexpr size_t fLastChar = 0x60;       // 8
constexpr size_t fDefaultChar = 0x61;    // 8: from fFirstChar
constexpr size_t fFace = 0x69;           // 32: offset of the NUL-ended face name
constexpr size_t fBitsOffset = 0x71;     // 32: vector: origin of the glyph offsets
constexpr size_t fFlags = 0x76;          // 32: version 0x300 only
constexpr uint32_t typeVector = 0x0001;
constexpr uint32_t typeGlyphsElsewhere = 0x0004;
// Version 0x300 flags of layouts other than plain one-bit glyphs (ABC spacing, colour).
constexpr uint32_t flagsUnsupported = 0x04 | 0x08 | 0x20 | 0x40 | 0x80;
// Stroke values are 16-bit when the grid is larger than a signed byte reaches.
constexpr uint32_t maxByteCoordinateGrid = 128;
// Far above any bitmap font's cell; a larger one would make every character drawn cost up to
// millions of pixel tests, so such a file is refused.
constexpr uint32_t largestRasterCell = 256;

size_t headerSize(uint32_t version) {
    switch (version) {
    case 0x100:
        return 117;
    case 0x200:
        return 118;
    case 0x300:
        return 148;
    default:
        return 0;
    }
}

bool readFaceName(ByteReader& res, FontFace& font) {
    size_t at = res.u32(fFace);
    for (size_t end = at; res.has(end, 1); ++end) {
        if (res.data[end] == 0) {
            font.face.assign(reinterpret_cast<const char*>(res.data + at), end - at);
            return res.ok;
        }
    }
    return false;
}

void readHeaderFields(ByteReader& res, FontFace& font) {
    font.version = static_cast<uint16_t>(res.u16(fVersion));
    font.vector = (res.u16(fType) & typeVector) != 0;
    font.points = static_cast<uint16_t>(res.u16(fPoints));
    font.ascent = static_cast<uint16_t>(res.u16(fAscent));
    font.italic = static_cast<uint8_t>(res.u8(fItalic));
    font.weight = static_cast<uint16_t>(res.u16(fWeight));
    font.charSet = static_cast<uint8_t>(res.u8(fCharSet));
    font.pixWidth = static_cast<uint16_t>(res.u16(fPixWidth));
    font.pixHeight = static_cast<uint16_t>(res.u16(fPixHeight));
    font.pitchAndFamily = static_cast<uint8_t>(res.u8(fPitchAndFamily));
    font.avgWidth = static_cast<uint16_t>(res.u16(fAvgWidth));
    font.maxWidth = static_cast<uint16_t>(res.u16(fMaxWidth));
    font.firstChar = static_cast<uint8_t>(res.u8(fFirstChar));
    font.lastChar = static_cast<uint8_t>(res.u8(fLastChar));
    font.defaultChar = static_cast<uint8_t>(res.u8(fDefaultChar));
    font.wideCoordinates = font.vector && (font.pixHeight > maxByteCoordinateGrid ||
                                           font.maxWidth > maxByteCoordinateGrid);
}

// Bitmap fonts of version 0x200 (16-bit offsets) and 0x300 (32-bit): width then offset;
// a glyph is ceil(width / 8) strips of pixHeight bytes.
bool readRasterGlyphs(ByteReader& res, size_t table, FontFace& font) {
    size_t entrySize = font.version == 0x200 ? 4 : 6;
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        size_t entry = table + i * entrySize;
        uint32_t width = res.u16(entry);
        uint32_t offset = font.version == 0x200 ? res.u16(entry + 2) : res.u32(entry + 2);
        size_t size = (size_t{width} + 7) / 8 * font.pixHeight;
        if (!res.ok || width > largestRasterCell || !res.has(offset, size)) {
            return false;
        }
        font.glyphs[i] = {offset, static_cast<uint32_t>(size), static_cast<uint16_t>(width)};
    }
    return true;
}

// Stroke fonts: a 16-bit offset from the stroke data's start, then for variable pitch a 16-bit
// width; a glyph runs to the next one's start, the last to the end of the resource.
bool readVectorGlyphs(ByteReader& res, size_t table, FontFace& font) {
    bool fixedPitch = font.pixWidth != 0;
    size_t entrySize = fixedPitch ? 2 : 4;
    size_t bits = res.u32(fBitsOffset);
    size_t count = font.glyphs.size();
    for (size_t i = 0; i < count; ++i) {
        size_t entry = table + i * entrySize;
        size_t start = bits + res.u16(entry);
        size_t end = i + 1 < count ? bits + res.u16(entry + entrySize) : res.size;
        uint32_t width = fixedPitch ? font.pixWidth : res.u16(entry + 2);
        if (!res.ok || start > end || !res.has(start, end - start)) {
            return false;
        }
        font.glyphs[i] = {static_cast<uint32_t>(start), static_cast<uint32_t>(end - start),
                          static_cast<uint16_t>(width)};
    }
    return true;
}

// Checks one FNT resource and decodes it; `slice` may be padded past the font's own size.
bool readFontResource(ByteReader slice, FontFace& font) {
    uint32_t version = slice.u16(fVersion);
    size_t header = headerSize(version);
    size_t size = slice.u32(fSize);
    if (!slice.ok || header == 0 || size < header || size > slice.size) {
        return false;
    }
    ByteReader res = slice.slice(0, size);
    readHeaderFields(res, font);
    uint32_t type = res.u16(fType);
    uint32_t flags = version == 0x300 ? res.u32(fFlags) : 0;
    if (!res.ok || (type & typeGlyphsElsewhere) != 0 || (flags & flagsUnsupported) != 0 ||
        font.pixHeight == 0 || font.firstChar > font.lastChar || !readFaceName(res, font)) {
        return false;
    }
    // Version 0x100 bitmaps are one shared strike, a layout other than the glyph strips.
    if (!font.vector && (version == 0x100 || font.pixHeight > largestRasterCell)) {
        return false;
    }
    font.glyphs.resize(size_t{font.lastChar} - font.firstChar + 2u);
    if (!(font.vector ? readVectorGlyphs(res, header, font)
                      : readRasterGlyphs(res, header, font))) {
        return false;
    }
    font.bytes.assign(res.data, res.data + res.size);
    return true;
}

FontFileStatus readNeFonts(ByteReader file, std::vector<FontFace>& fonts) {
    size_t ne = file.u32(mzNeOffset);
    uint32_t magic = file.u16(ne);
    size_t table = ne + file.u16(ne + neResourceTable);
    size_t tableEnd = ne + file.u16(ne + neResidentNames);
    if (!file.ok || magic != neMagic || tableEnd <= table || tableEnd > file.size) {
        return FontFileStatus::malformed;
    }
    ByteReader resources = file.slice(table, tableEnd - table);
    uint32_t shift = resources.u16(0);
    if (shift > maxAlignShift) {
        return FontFileStatus::malformed;
    }
    for (size_t at = 2; resources.ok;) {
        uint32_t type = resources.u16(at);
        if (type == 0) {
            break;
        }
        size_t count = resources.u16(at + 2);
        for (size_t i = 0; type == typeFont && i < count; ++i) {
            size_t entry = at + resourceTypeHead + i * resourceEntrySize;
            size_t offset = size_t{resources.u16(entry)} << shift;
            size_t length = size_t{resources.u16(entry + 2)} << shift;
            FontFace font{};
            if (!resources.ok || !readFontResource(file.slice(offset, length), font)) {
                return FontFileStatus::malformed;
            }
            fonts.push_back(std::move(font));
        }
        // Other types' entries are skipped; the next read shows whether they fit the table.
        at += resourceTypeHead + count * resourceEntrySize;
    }
    return resources.ok ? FontFileStatus::ok : FontFileStatus::malformed;
}

} // namespace

FontFileStatus readFontFileBytes(const uint8_t* data, size_t size, std::vector<FontFace>& fonts) {
    fonts.clear();
    ByteReader file{data, size};
    FontFileStatus status = FontFileStatus::ok;
    if (file.u16(0) == mzMagic && file.ok) {
        status = readNeFonts(file, fonts);
    } else {
        FontFace font{};
        status = readFontResource(file, font) ? FontFileStatus::ok : FontFileStatus::malformed;
        fonts.push_back(std::move(font));
    }
    if (status != FontFileStatus::ok) {
        fonts.clear();
        return status;
    }
    return fonts.empty() ? FontFileStatus::noFonts : FontFileStatus::ok;
}

FontFileStatus readFontFile(const char* path, std::vector<FontFace>& fonts) {
    fonts.clear();
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return FontFileStatus::cannotRead;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[16384];
    size_t got = 0;
    while (bytes.size() <= maxFontFileSize &&
           (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    bool failed = std::ferror(file) != 0 || bytes.size() > maxFontFileSize;
    std::fclose(file);
    if (failed) {
        return FontFileStatus::cannotRead;
    }
    return readFontFileBytes(bytes.data(), bytes.size(), fonts);
}
