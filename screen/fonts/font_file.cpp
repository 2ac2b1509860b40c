#include "font_file.h"

#include "font_file_layout.h"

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
    // A field of the layout, at its size, in the record that starts at `base`.
    uint32_t field(LayoutField f, size_t base = 0) {
        size_t at = base + f.offset;
        return f.size == 1 ? u8(at) : f.size == 2 ? u16(at) : u32(at);
    }
    ByteReader slice(size_t at, size_t count) {
        if (!has(at, count)) {
            ok = false;
            return {data, 0, false};
        }
        return {data + at, count, true};
    }
};

// Version 0x300 flags of layouts other than plain one-bit glyphs (ABC spacing, colour).
constexpr uint32_t flagsUnsupported = 0x04 | 0x08 | 0x20 | 0x40 | 0x80;
// Stroke values are 16-bit when the grid is larger than a signed byte reaches.
constexpr uint32_t maxByteCoordinateGrid = 128;
// Far above any bitmap font's cell; a larger one would make every character drawn cost up to
// millions of pixel tests, so such a file is refused.
constexpr uint32_t largestRasterCell = 256;

size_t headerSize(uint32_t version) {
    switch (version) {
    case fntVersion1:
        return fntHeaderSize1;
    case fntVersion2:
        return fntHeaderSize2;
    case fntVersion3:
        return fntHeaderSize3;
    default:
        return 0;
    }
}

bool readFaceName(ByteReader& res, FontFace& font) {
    size_t at = res.field(fntFace);
    for (size_t end = at; res.has(end, 1); ++end) {
        if (res.data[end] == 0) {
            font.face.assign(reinterpret_cast<const char*>(res.data + at), end - at);
            return res.ok;
        }
    }
    return false;
}

void readHeaderFields(ByteReader& res, FontFace& font) {
    font.version = static_cast<uint16_t>(res.field(fntVersion));
    font.vector = (res.field(fntType) & fntTypeVector) != 0;
    font.points = static_cast<uint16_t>(res.field(fntPoints));
    font.ascent = static_cast<uint16_t>(res.field(fntAscent));
    font.italic = static_cast<uint8_t>(res.field(fntItalic));
    font.weight = static_cast<uint16_t>(res.field(fntWeight));
    font.charSet = static_cast<uint8_t>(res.field(fntCharSet));
    font.pixWidth = static_cast<uint16_t>(res.field(fntPixWidth));
    font.pixHeight = static_cast<uint16_t>(res.field(fntPixHeight));
    font.pitchAndFamily = static_cast<uint8_t>(res.field(fntPitchAndFamily));
    font.avgWidth = static_cast<uint16_t>(res.field(fntAvgWidth));
    font.maxWidth = static_cast<uint16_t>(res.field(fntMaxWidth));
    font.firstChar = static_cast<uint8_t>(res.field(fntFirstChar));
    font.lastChar = static_cast<uint8_t>(res.field(fntLastChar));
    font.defaultChar = static_cast<uint8_t>(res.field(fntDefaultChar));
    font.wideCoordinates = font.vector && (font.pixHeight > maxByteCoordinateGrid ||
                                           font.maxWidth > maxByteCoordinateGrid);
}

// Bitmap fonts of version 0x200 (16-bit offsets) and 0x300 (32-bit): width then offset;
// a glyph is ceil(width / 8) strips of pixHeight bytes.
bool readRasterGlyphs(ByteReader& res, size_t table, FontFace& font) {
    size_t entrySize = font.version == fntVersion2 ? rasterGlyphEntrySize2 : rasterGlyphEntrySize3;
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        size_t entry = table + i * entrySize;
        uint32_t width = res.u16(entry);
        uint32_t offset = font.version == fntVersion2 ? res.u16(entry + 2) : res.u32(entry + 2);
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
    size_t entrySize = fixedPitch ? vectorGlyphEntrySizeFixed : vectorGlyphEntrySizeVariable;
    size_t bits = res.field(fntBitsOffset);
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
    uint32_t version = slice.field(fntVersion);
    size_t header = headerSize(version);
    size_t size = slice.field(fntSize);
    if (!slice.ok || header == 0 || size < header || size > slice.size) {
        return false;
    }
    ByteReader res = slice.slice(0, size);
    readHeaderFields(res, font);
    uint32_t type = res.field(fntType);
    uint32_t flags = version == fntVersion3 ? res.field(fntFlags) : 0;
    if (!res.ok || (type & fntTypeGlyphsElsewhere) != 0 || (flags & flagsUnsupported) != 0 ||
        font.pixHeight == 0 || font.firstChar > font.lastChar || !readFaceName(res, font)) {
        return false;
    }
    // Version 0x100 bitmaps are one shared strike, a layout other than the glyph strips.
    if (!font.vector && (version == fntVersion1 || font.pixHeight > largestRasterCell)) {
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
    size_t ne = file.field(mzNeHeaderOffset);
    uint32_t magic = file.u16(ne);
    size_t table = ne + file.field(neResourceTable, ne);
    size_t tableEnd = ne + file.field(neResidentNames, ne);
    if (!file.ok || magic != neMagic || tableEnd <= table || tableEnd > file.size) {
        return FontFileStatus::malformed;
    }
    ByteReader resources = file.slice(table, tableEnd - table);
    uint32_t shift = resources.field(resourceAlignShift);
    if (shift > maxResourceAlignShift) {
        return FontFileStatus::malformed;
    }
    for (size_t at = resourceAlignShift.size; resources.ok;) {
        uint32_t type = resources.field(resourceTypeId, at);
        if (type == 0) {
            break;
        }
        size_t count = resources.field(resourceTypeCount, at);
        for (size_t i = 0; type == resourceTypeFont && i < count; ++i) {
            size_t entry = at + resourceTypeHeadSize + i * resourceEntrySize;
            size_t offset = size_t{resources.field(resourceOffset, entry)} << shift;
            size_t length = size_t{resources.field(resourceLength, entry)} << shift;
            FontFace font{};
            if (!resources.ok || !readFontResource(file.slice(offset, length), font)) {
                return FontFileStatus::malformed;
            }
            fonts.push_back(std::move(font));
        }
        // Other types' entries are skipped; the next read shows whether they fit the table.
        at += resourceTypeHeadSize + count * resourceEntrySize;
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
