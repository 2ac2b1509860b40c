/*
 * Feeds damaged font files to the reader and checks that it refuses them, or reads them without
 * leaving their bytes. Three intact base files are loaded for each test: a raster .FON, the vector
 * Modern.fon and the bare font resource cut out of the latter. One test applies named corruptions
 * aimed through a Layout, one cuts the files at each length, and one overwrites single bytes.
 * Decoding goes through readExactCopy; the named corruptions also go through registerFonts, which
 * shares a registry and a current font that must survive the refusal.
 */
#include "font_files.h"
#include "font_glyph.h"
#include "font_registry.h"
#include "screen.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Where the corruptions aim in a base file.
struct Layout {
    size_t ne;            // NE header
    size_t table;         // resource table
    size_t font;          // first font resource (0 for a bare font)
    size_t fontSize;      // its dfSize
    size_t lastFontEntry; // resource table entry of the last font
};

enum class Base { rasterFon, vectorFon, bareVectorFnt };

// corrupt edits a private copy of the base, while the Layout it gets was measured on the intact
// file, so the offsets stay right whatever the edit does.
struct Case {
    const char* name;
    Base base;
    std::function<void(FontBytes&, const Layout&)> corrupt;
};

// Expects an intact file: peek16 and at() throw on bytes or fonts that are not there.
Layout layoutOf(const FontBytes& file, Base base) {
    // A bare font starts at byte 0, so header offsets such as 0x42 apply directly. The container
    // offsets are left 0 and mean nothing here; a case for this base must not use them.
    if (base == Base::bareVectorFnt) {
        return {0, 0, 0, peek16(file, 2), 0};
    }
    Layout layout{};
    // The low word of the 32-bit offset is enough as long as the NE header starts below 64 KiB.
    // The same holds for fontSize and its 32-bit field.
    layout.ne = peek16(file, 0x3C);
    layout.table = layout.ne + peek16(file, layout.ne + 0x24);
    std::vector<ResourceSpan> fonts = fontResources(file);
    layout.font = fonts.at(0).offset;
    layout.fontSize = peek16(file, layout.font + 2);
    // The directory's one entry, the font type's head, then the fonts' entries.
    layout.lastFontEntry = layout.table + 2 + 8 + 12 + 8 + (fonts.size() - 1) * 12;
    // The sum rests on the directory record standing first with a single entry. The first font's
    // entry is then at table + 30, and with three fonts the last one is at table + 54.
    return layout;
}

// Glyph table entries: version 0x300 raster 6 bytes (width, offset32) after a 148-byte header;
// version 0x200 variable-pitch vector 4 bytes (offset, width) after 118 bytes.
size_t rasterEntry(const Layout& l, size_t index) {
    // 'E' has index 69 - 32 = 37, so its entry is 148 + 222 = 370 bytes into the font. Index 224
    // is one past code 255: the extra blank entry that ends the table.
    return l.font + 148 + index * 6;
}
size_t vectorEntry(const Layout& l, char c) {
    // For 'E' this is 118 + 37 * 4 = 266 bytes into the font, and 'F' follows at 270.
    return l.font + 118 + static_cast<size_t>(c - 32) * 4;
}

// Each row should break one thing, so that a refusal can be laid to that check. The offsets from
// table follow the same sum as lastFontEntry: 2 for the shift, 8 and 12 for the directory record,
// which puts the font type's id at 22, its count at 24 and its first entry at 30. lastFontEntry +
// 12 is the zero word that ends the table; writing a type id there makes the walk run on into
// whatever follows.
const Case malformedCases[] = {
    // The container.
    {"cut inside the MZ header", Base::rasterFon,
     [](FontBytes& b, const Layout&) { b.resize(0x3E); }},
    {"NE offset past the end", Base::rasterFon,
     [](FontBytes& b, const Layout&) { poke32(b, 0x3C, 0x7FFFFFF0); }},
    {"NE offset at no NE header", Base::rasterFon,
     [](FontBytes& b, const Layout&) { poke32(b, 0x3C, 0x40); }},
    {"cut inside the NE header", Base::rasterFon,
     [](FontBytes& b, const Layout& l) { b.resize(l.ne + 0x20); }},
    {"resident names past the end", Base::rasterFon,
     [](FontBytes& b, const Layout& l) { poke16(b, l.ne + 0x26, 0xFFF0); }},
    {"resource table past the resident names", Base::rasterFon,
     [](FontBytes& b, const Layout& l) { poke16(b, l.ne + 0x24, 0xFFF0); }},
    {"resource table of no bytes", Base::rasterFon,
     [](FontBytes& b, const Layout& l) { poke16(b, l.ne + 0x26, peek16(b, l.ne + 0x24)); }},
    {"alignment shift above 16", Base::rasterFon,
     [](FontBytes& b, const Layout& l) { poke16(b, l.table, 17); }},
    {"alignment shift moved", Base::rasterFon,
     [](FontBytes& b, const Layout& l) { poke16(b, l.table, 5); }},
    {"font count past the table", Base::rasterFon,
     [](FontBytes& b, const Layout& l) { poke16(b, l.table + 24, 0xFFFF); }},
    {"type records without an end", Base::rasterFon,
     [](FontBytes& b, const Layout& l) { poke16(b, l.lastFontEntry + 12, 0x8009); }},
    {"font resource past the end", Base::rasterFon,
     [](FontBytes& b, const Layout& l) { poke16(b, l.table + 30, 0xFFFF); }},
    {"last font longer than the file", Base::rasterFon,
     [](FontBytes& b, const Layout& l) { poke16(b, l.lastFontEntry + 2, 0xFFFF); }},
    {"cut inside the last font", Base::rasterFon,
     [](FontBytes& b, const Layout&) { b.resize(b.size() - 100); }},
    {"vector file cut inside the glyph table", Base::vectorFon,
     [](FontBytes& b, const Layout& l) { b.resize(l.font + 200); }},
    // The font header.
    {"unknown FNT version", Base::rasterFon,
     [](FontBytes& b, const Layout& l) { poke16(b, l.font, 0x400); }},
    {"version 1 bitmap layout", Base::rasterFon,
     [](FontBytes& b, const Layout& l) { poke16(b, l.font, 0x100); }},
    {"glyphs kept outside the file", Base::rasterFon,
     [](FontBytes& b, const Layout& l) { poke16(b, l.font + 0x42, 0x04); }},
    {"font size past its resource", Base::rasterFon,
     [](FontBytes& b, const Layout& l) { poke32(b, l.font + 2, 0x10000); }},
    {"font size below its header", Base::rasterFon,
     [](FontBytes& b, const Layout& l) { poke32(b, l.font + 2, 100); }},
    {"zero pixel height", Base::rasterFon,
     [](FontBytes& b, const Layout& l) { poke16(b, l.font + 0x58, 0); }},
    {"first character after the last", Base::rasterFon,
     [](FontBytes& b, const Layout& l) {
         // 0x5F holds the first character and 0x60 the last, one byte each, so 200 and 100 make a
         // range of negative length.
         b[l.font + 0x5F] = 200;
         b[l.font + 0x60] = 100;
     }},
    {"face name past the font", Base::rasterFon,
     [](FontBytes& b, const Layout& l) {
         // The name's offset counts from the font's start, so an offset equal to the size names
         // the first byte behind it.
         poke32(b, l.font + 0x69, static_cast<uint32_t>(l.fontSize));
     }},
    {"ABC spacing flag", Base::rasterFon,
     [](FontBytes& b, const Layout& l) { poke32(b, l.font + 0x76, 0x04); }},
    {"colour font flag", Base::rasterFon,
     [](FontBytes& b, const Layout& l) { poke32(b, l.font + 0x76, 0x80); }},
    // Raster glyph table.
    {"bitmap running past the font", Base::rasterFon,
     [](FontBytes& b, const Layout& l) {
         // The bitmap's offset follows the two-byte width. Two bytes are left before the font's
         // end, and a bitmap 13 rows high needs at least 13.
         poke32(b, rasterEntry(l, 'E' - 32) + 2, static_cast<uint32_t>(l.fontSize - 2));
     }},
    {"glyph wider than the font holds", Base::rasterFon,
     [](FontBytes& b, const Layout& l) { poke16(b, rasterEntry(l, 'E' - 32), 0xFFFF); }},
    // Its bytes are all inside the font: only its size is absurd for a bitmap.
    {"glyph of 300 pixels across", Base::rasterFon,
     [](FontBytes& b, const Layout& l) {
         // 300 pixels take 38 bytes a row, 494 for 13 rows. Counted from offset 0 that ends well
         // before the end of the glyph table, so a bounds check alone would let it pass.
         poke16(b, rasterEntry(l, 'E' - 32), 300);
         poke32(b, rasterEntry(l, 'E' - 32) + 2, 0);
     }},
    {"blank space entry past the font", Base::rasterFon,
     [](FontBytes& b, const Layout& l) { poke32(b, rasterEntry(l, 224) + 2, 0xFFFFFFFF); }},
    // Vector glyph table and strokes.
    {"strokes past the font", Base::vectorFon,
     [](FontBytes& b, const Layout& l) { poke16(b, vectorEntry(l, 'E'), 0xFFFF); }},
    {"stroke offsets going backwards", Base::vectorFon,
     [](FontBytes& b, const Layout& l) {
         // Puts the strokes of 'F' one byte before those of 'E', though 'F' comes later in the
         // table.
         poke16(b, vectorEntry(l, 'F'), peek16(b, vectorEntry(l, 'E')) - 1);
     }},
    {"stroke data start past the font", Base::vectorFon,
     [](FontBytes& b, const Layout& l) { poke32(b, l.font + 0x71, 0x10000); }},
    {"face name without its end", Base::vectorFon,
     [](FontBytes& b, const Layout& l) { b[l.font + l.fontSize - 1] = 'x'; }},
    // A bare font resource.
    {"bare font cut by one byte", Base::bareVectorFnt,
     [](FontBytes& b, const Layout&) { b.pop_back(); }},
    {"bare font of an unknown version", Base::bareVectorFnt,
     [](FontBytes& b, const Layout&) { poke16(b, 0, 0x250); }},
    {"bare font glyphs kept outside the file", Base::bareVectorFnt,
     [](FontBytes& b, const Layout&) { poke16(b, 0x42, 0x05); }},
    // Not a font file at all.
    {"empty file", Base::rasterFon, [](FontBytes& b, const Layout&) { b.clear(); }},
    {"MZ alone", Base::rasterFon, [](FontBytes& b, const Layout&) { b.resize(2); }},
    {"a line of text", Base::rasterFon,
     [](FontBytes& b, const Layout&) {
         // The text has no MZ mark, and its first two bytes read as a version word give 0x6F6E,
         // which is no FNT version either.
         b.assign({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't', '\n'});
     }},
};

class MalformedFonts : public testing::Test {
  protected:
    void SetUp() override {
        if (!haveWineFonts()) {
            // The skip returns from SetUp, so the test body does not run and the three vectors
            // stay empty.
            GTEST_SKIP() << "the raster fonts of the package fonts-wine are not installed";
        }
        raster = readFileBytes(wineFontPath("sserife.fon"));
        vector = readFileBytes(modernFonPath());
        ResourceSpan font = fontResources(vector).at(0);
        // Cut at the size in the font's own header, not at the resource length, which is counted
        // in alignment units and may include padding. Otherwise dropping the last byte could
        // remove mere padding and the font would still be whole.
        bare.assign(vector.begin() + static_cast<long>(font.offset),
                    vector.begin() +
                        static_cast<long>(font.offset + peek16(vector, font.offset + 2)));
        // The registry outlives a single test, so fonts from an earlier one are dropped before and
        // after.
        forgetFonts();
    }
    void TearDown() override { forgetFonts(); }

    const FontBytes& base(Base which) const {
        return which == Base::rasterFon ? raster : which == Base::vectorFon ? vector : bare;
    }

    FontBytes raster;
    FontBytes vector;
    FontBytes bare;
};

bool sameGlyph(const FontGlyph& a, const FontGlyph& b) {
    return a.offset == b.offset && a.size == b.size && a.width == b.width;
}

// Every decoded field but the resource's bytes.
bool sameLayout(const FontFace& a, const FontFace& b) {
    // std::tie copies nothing; the references are compared while both fonts are alive. A new field
    // of FontFace has to be added here, or a change in it goes unnoticed.
    auto fields = [](const FontFace& f) {
        return std::tie(f.face, f.version, f.vector, f.wideCoordinates, f.points, f.ascent,
                        f.pixWidth, f.pixHeight, f.avgWidth, f.maxWidth, f.weight, f.italic,
                        f.charSet, f.pitchAndFamily, f.firstChar, f.lastChar, f.defaultChar);
    };
    return fields(a) == fields(b) && std::equal(a.glyphs.begin(), a.glyphs.end(), b.glyphs.begin(),
                                                b.glyphs.end(), sameGlyph);
}

// The form of std::equal with both ends given also compares the lengths, so a missing or added
// font makes this false and nothing is read past the shorter list.
bool sameFonts(const std::vector<FontFace>& a, const std::vector<FontFace>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const FontFace& x, const FontFace& y) {
                          return sameLayout(x, y) && x.bytes == y.bytes;
                      });
}

void expectGlyphsInside(const FontFace& font, const std::string& where) {
    // One entry for each code plus the extra blank one: 32 to 126 gives 95 + 1 = 96.
    EXPECT_EQ(font.glyphs.size(), size_t{font.lastChar} - font.firstChar + 2u) << where;
    for (const FontGlyph& glyph : font.glyphs) {
        // Adding in size_t keeps a huge offset from wrapping round to a small sum in a narrower
        // type. A glyph may end exactly at the end of the bytes.
        EXPECT_LE(size_t{glyph.offset} + glyph.size, font.bytes.size()) << where;
    }
}

bool sameLines(const std::vector<GridLine>& a, const std::vector<GridLine>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const GridLine& x, const GridLine& y) {
                          return x.x0 == y.x0 && x.y0 == y.y0 && x.x1 == y.x1 && x.y1 == y.y1;
                      });
}

// With the layout unchanged, a glyph whose own stroke bytes are untouched draws the same lines.
void expectIntactGlyphsDrawAsBefore(const FontFace& font, const FontFace& before,
                                    const std::string& where) {
    // Call this after sameLayout has returned true: it indexes before.glyphs with the same g and
    // uses one offset and size for both fonts.
    for (size_t g = 0; g < font.glyphs.size(); ++g) {
        const FontGlyph& glyph = font.glyphs[g];
        auto first = font.bytes.begin() + glyph.offset;
        // Compares this glyph's strokes alone. If the damaged byte lies in them the drawing may
        // change, so nothing is asked of that glyph.
        bool intact = std::equal(first, first + glyph.size, before.bytes.begin() + glyph.offset);
        if (intact) {
            EXPECT_TRUE(sameLines(vectorGlyphLines(font, glyph),
                                  vectorGlyphLines(before, before.glyphs[g])))
                << where << ", glyph " << g;
        }
    }
}

} // namespace

// Untouched, each base reads; every corruption is refused whole, through the file too, and
// leaves the fonts registered before as they were.
TEST_F(MalformedFonts, EachCorruptionIsRefusedAndChangesNothing) {
    std::vector<FontFace> fonts;
    // If an intact base were refused, the refusals below would prove nothing, so this stops the
    // test.
    for (Base which : {Base::rasterFon, Base::vectorFon, Base::bareVectorFnt}) {
        ASSERT_EQ(readExactCopy(base(which), fonts), FontFileStatus::ok);
    }
    TempDir dir;
    // A known font, registered and selected, is the state that the corrupted files must leave
    // alone.
    ASSERT_EQ(registerFonts(modernFonPath().c_str()), 1);
    ASSERT_GT(selectFont("t'Modern'h8w6"), 0);
    for (const Case& c : malformedCases) {
        SCOPED_TRACE(c.name);
        if (registeredFonts().size() != 1) { // an earlier case let fonts in: start clean
            forgetFonts();
            ASSERT_EQ(registerFonts(modernFonPath().c_str()), 1);
            ASSERT_GT(selectFont("t'Modern'h8w6"), 0);
        }
        FontBytes bytes = base(c.base);
        // The layout comes from the untouched base, not from the copy about to be changed.
        c.corrupt(bytes, layoutOf(base(c.base), c.base));
        EXPECT_NE(readExactCopy(bytes, fonts), FontFileStatus::ok);
        // On the first case fonts still holds what the last base gave, so an empty vector shows
        // that a failed read clears it.
        EXPECT_TRUE(fonts.empty());
        writeFileBytes(dir.file("bad.fon"), bytes);
        // A positive result is the number of fonts registered; a refusal is zero or less.
        EXPECT_LE(registerFonts(dir.file("bad.fon").c_str()), 0);
        EXPECT_EQ(registeredFonts().size(), 1u);
    }
    // Compares the font objects themselves, not their contents: the selection still points at the
    // registered font.
    EXPECT_EQ(currentFont().font, registeredFonts()[0].font);
}

// No prefix of a font file reads: each ends inside a resource the tables name.
TEST_F(MalformedFonts, EveryTruncationIsRefused) {
    // Pointers, as an initializer list of FontBytes would copy the three files.
    for (const FontBytes* file : {&raster, &vector, &bare}) {
        std::vector<FontFace> fonts;
        // Runs from the empty file to one byte short of the whole; the full length must stay out,
        // since it reads.
        for (size_t size = 0; size < file->size(); ++size) {
            FontBytes cut(file->begin(), file->begin() + static_cast<long>(size));
            // Stops at the first prefix that reads, instead of reporting thousands of cuts.
            ASSERT_NE(readExactCopy(cut, fonts), FontFileStatus::ok) << "cut at " << size;
        }
    }
}

// A damaged byte anywhere is either refused, leaving no fonts, or read as fonts whose glyphs lie
// inside their resource; a byte of the DOS stub changes nothing; a byte inside one glyph's
// strokes changes no other glyph. The sanitizer build checks that no access leaves the file.
TEST_F(MalformedFonts, AnyDamagedByteIsReadSafely) {
    std::vector<FontFace> original;
    ASSERT_EQ(readExactCopy(vector, original), FontFileStatus::ok);
    const size_t stubEnd = peek16(vector, 0x3C); // the NE header's offset
    // No bits, the top bit alone and all bits: these turn counts and offsets to zero, large or, if
    // taken as signed, negative values.
    for (uint8_t damage : {uint8_t{0x00}, uint8_t{0x80}, uint8_t{0xFF}}) {
        for (size_t at = 0; at < vector.size(); ++at) {
            // Writing the value already there would be no damage.
            if (vector[at] == damage) {
                continue;
            }
            FontBytes bytes = vector;
            bytes[at] = damage;
            std::vector<FontFace> fonts;
            FontFileStatus status = readExactCopy(bytes, fonts);
            const std::string where = "byte " + std::to_string(at) + " = " + std::to_string(damage);
            // Leaves out bytes 0 and 1, the MZ mark, and 0x3C to 0x3F, the NE offset: those are
            // the bytes of the first header that the reader may depend on.
            bool inStub = (at >= 2 && at < 0x3C) || (at >= 0x40 && at < stubEnd);
            if (inStub) {
                ASSERT_EQ(status, FontFileStatus::ok) << where;
                EXPECT_TRUE(sameFonts(fonts, original)) << where;
            }
            if (status != FontFileStatus::ok) {
                // Damage in the bytes may show up as a malformed file or as one without fonts.
                // Another status would put the blame on something else.
                EXPECT_TRUE(status == FontFileStatus::malformed ||
                            status == FontFileStatus::noFonts)
                    << where;
                EXPECT_TRUE(fonts.empty()) << where;
                continue;
            }
            for (size_t i = 0; i < fonts.size(); ++i) {
                expectGlyphsInside(fonts[i], where);
                for (const FontGlyph& glyph : fonts[i].glyphs) {
                    // The lines are dropped. The call is made for its reads, which the sanitizer
                    // watches.
                    vectorGlyphLines(fonts[i], glyph);
                }
                // Damage can change the number of fonts or move glyphs. The glyphs can be paired
                // by index only while the layout is the same.
                if (i < original.size() && sameLayout(fonts[i], original[i])) {
                    expectIntactGlyphsDrawAsBefore(fonts[i], original[i], where);
                }
                // Codes 0 and 255 lie outside Modern's own 32 to 126, so these lookups cover codes
                // without an entry of their own, unless the damage widened the range.
                vectorGlyphLines(fonts[i], glyphFor(fonts[i], 0));
                vectorGlyphLines(fonts[i], glyphFor(fonts[i], 255));
            }
        }
    }
}
