#pragma once
// The layout of a Windows font file as this suite reads and writes it: the MZ and NE headers of
// a .FON, its resource table, and the header of one FNT font resource. Integers little-endian.

#include <cstddef>
#include <cstdint>

// A header field: where it starts and how many bytes it takes.
struct LayoutField {
    size_t offset;
    size_t size;
};

// The DOS (MZ) header at the start of a .FON.
inline constexpr uint16_t mzMagic = 0x5A4D;                // "MZ"
inline constexpr LayoutField mzNeHeaderOffset = {0x3C, 4}; // file offset of the NE header

// The NE header, offsets from its first byte.
inline constexpr uint16_t neMagic = 0x454E; // "NE"
inline constexpr size_t neHeaderSize = 0x40;
inline constexpr LayoutField neLinkerVersion = {0x02, 1};
inline constexpr LayoutField neEntryTable = {0x04, 2}; // from the NE header
inline constexpr LayoutField neEntryTableSize = {0x06, 2};
inline constexpr LayoutField neModuleFlags = {0x0C, 2};
inline constexpr LayoutField neNonResidentNamesSize = {0x20, 2};
inline constexpr LayoutField neSegmentTable = {0x22, 2};     // from the NE header
inline constexpr LayoutField neResourceTable = {0x24, 2};    // from the NE header
inline constexpr LayoutField neResidentNames = {0x26, 2};    // ends the resource table
inline constexpr LayoutField neModuleReferences = {0x28, 2}; // from the NE header
inline constexpr LayoutField neImportedNames = {0x2A, 2};    // from the NE header
inline constexpr LayoutField neNonResidentNames = {0x2C, 4}; // from the file's start
inline constexpr LayoutField neSegmentAlignment = {0x32, 2}; // not the resources' alignment
inline constexpr LayoutField neTargetSystem = {0x36, 1};
inline constexpr LayoutField neWindowsVersion = {0x3E, 2};

// The resource table: an alignment shift, then type records until a type ID of 0, each a type
// ID, a count and 4 reserved bytes, then that many entries of six 16-bit fields.
inline constexpr LayoutField resourceAlignShift = {0, 2}; // at the table's start
inline constexpr LayoutField resourceTypeId = {0, 2};     // from the type record
inline constexpr LayoutField resourceTypeCount = {2, 2};
inline constexpr size_t resourceTypeHeadSize = 8;
inline constexpr size_t resourceEntrySize = 12;
inline constexpr LayoutField resourceOffset = {0, 2}; // in alignment units, from the file's start
inline constexpr LayoutField resourceLength = {2, 2}; // in alignment units
inline constexpr LayoutField resourceFlags = {4, 2};
inline constexpr LayoutField resourceId = {6, 2};
inline constexpr uint16_t resourceTypeFontDirectory = 0x8007;
inline constexpr uint16_t resourceTypeFont = 0x8008;
inline constexpr uint16_t resourceNumberedId = 0x8000; // a type or ID with this bit is a number
inline constexpr unsigned maxResourceAlignShift = 16;  // a larger shift is corrupt

// The FNT header, offsets from the font resource's first byte.
inline constexpr LayoutField fntVersion = {0x00, 2};
inline constexpr LayoutField fntSize = {0x02, 4}; // bytes of the whole resource
inline constexpr LayoutField fntCopyright = {0x06, 60};
inline constexpr LayoutField fntType = {0x42, 2};
inline constexpr LayoutField fntPoints = {0x44, 2};
inline constexpr LayoutField fntVertRes = {0x46, 2}; // dots per inch the font was made for
inline constexpr LayoutField fntHorizRes = {0x48, 2};
inline constexpr LayoutField fntAscent = {0x4A, 2};          // cell top to baseline
inline constexpr LayoutField fntInternalLeading = {0x4C, 2}; // cell space above the capitals
inline constexpr LayoutField fntExternalLeading = {0x4E, 2};
inline constexpr LayoutField fntItalic = {0x50, 1};
inline constexpr LayoutField fntUnderline = {0x51, 1};
inline constexpr LayoutField fntStrikeOut = {0x52, 1};
inline constexpr LayoutField fntWeight = {0x53, 2}; // 400 regular, 700 bold
inline constexpr LayoutField fntCharSet = {0x55, 1};
// Raster: every glyph's width, 0 when variable; vector: the grid width.
inline constexpr LayoutField fntPixWidth = {0x56, 2};
inline constexpr LayoutField fntPixHeight = {0x58, 2}; // raster: rows; vector: grid height
inline constexpr LayoutField fntPitchAndFamily = {0x5A, 1};
inline constexpr LayoutField fntAvgWidth = {0x5B, 2}; // advance of 'X' for variable pitch
inline constexpr LayoutField fntMaxWidth = {0x5D, 2};
inline constexpr LayoutField fntFirstChar = {0x5F, 1};
inline constexpr LayoutField fntLastChar = {0x60, 1};
inline constexpr LayoutField fntDefaultChar = {0x61, 1}; // counted from the first character
inline constexpr LayoutField fntBreakChar = {0x62, 1};   // counted from the first character
inline constexpr LayoutField fntWidthBytes = {0x63, 2};
inline constexpr LayoutField fntDevice = {0x65, 4}; // offset of a device name, 0 for none
inline constexpr LayoutField fntFace = {0x69, 4};   // offset of the NUL-ended face name
inline constexpr LayoutField fntBitsPointer = {0x6D, 4};
inline constexpr LayoutField fntBitsOffset = {0x71, 4}; // start of the glyph data
inline constexpr LayoutField fntFlags = {0x76, 4};      // version 0x300 only

inline constexpr uint16_t fntVersion1 = 0x100;
inline constexpr uint16_t fntVersion2 = 0x200;
inline constexpr uint16_t fntVersion3 = 0x300;
// Header bytes by version; the glyph table follows at once.
inline constexpr size_t fntHeaderSize1 = 117;
inline constexpr size_t fntHeaderSize2 = 118;
inline constexpr size_t fntHeaderSize3 = 148;

// Bits of the type field.
inline constexpr uint16_t fntTypeVector = 0x0001;
inline constexpr uint16_t fntTypeGlyphsElsewhere = 0x0004;
// Bit 0 of the pitch and family field.
inline constexpr uint8_t fntVariablePitch = 0x01;

// The glyph table after the header: lastChar - firstChar + 2 entries, the last a blank space.
// Raster entries are a 16-bit width and an offset from the resource's start, 16-bit in version
// 0x200 and 32-bit in 0x300; vector entries a 16-bit offset from the glyph data's start and, for
// variable pitch only, a 16-bit width.
inline constexpr size_t rasterGlyphEntrySize2 = 4;
inline constexpr size_t rasterGlyphEntrySize3 = 6;
inline constexpr size_t vectorGlyphEntrySizeFixed = 2;
inline constexpr size_t vectorGlyphEntrySizeVariable = 4;
