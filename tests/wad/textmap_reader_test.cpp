// The TEXTMAP reader on texts as editors write them and as they go wrong.

#include "map_lumps.h"
#include "open_wad.h"
#include "record_reader.h"
#include "temp_dir.h"
#include "textmap_reader.h"
#include "wad_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Reads the text as the TEXTMAP of a map in a WAD file.
bool readText(const std::string& text, TextMap& map, TextmapParts parts = TextmapParts::all) {
    OpenWad file(WadWriter().textMap("MAP01", text).bytes(), HeaderRead::yes);
    MapLumps lumps;
    EXPECT_TRUE(findMapNamed(file.wad, "MAP01", lumps));
    return readTextmap(file.wad, lumps.textmap, parts, map);
}

} // namespace

// What an editor writes, with everything the reader must pass over.
TEST(TextmapReader, ReadsBlocksAndPassesOverTheRest) {
    const std::string text = "// written by hand\n"
                             "namespace = \"ZDoom\"; /* the port's own keys */\n"
                             "vertex // first\n{ x = -64.5; y = 1e2; zfloor = 8; }\n"
                             "vertex { X = 0x40; Y = +3; }\n"
                             "sidedef { texturemiddle = \"STARTAN{;}\\\"=\"; sector = 0; }\n"
                             "linedef { v1 = 0; v2 = 1; blocking = true; twosided = true;\n"
                             "  dontdraw = true; special = 243; arg0 = 1; comment = \"}\"; }\n"
                             "linedef { v2 = 0; v1 = 1; secret = false; blocking = false; }\n"
                             "thing { x = 1.25; y = -2; type = 3001; skill4 = true; angle = 90;"
                             " single = true; }\n"
                             "unknownblock { what = ever; }\n"
                             "someglobal = 5;\n";
    TextMap map;
    ASSERT_TRUE(readText(text, map)) << map.error.line << ": " << map.error.what;
    EXPECT_STREQ(map.nameSpace, "ZDoom");
    ASSERT_EQ(map.vertices.size(), 2u);
    EXPECT_EQ(map.vertices[0].x, -64.5);
    EXPECT_EQ(map.vertices[0].y, 100);
    EXPECT_EQ(map.vertices[1].x, 64);
    EXPECT_EQ(map.vertices[1].y, 3);
    ASSERT_EQ(map.lines.size(), 2u);
    EXPECT_EQ(map.lines[0].startVertex, 0u);
    EXPECT_EQ(map.lines[0].endVertex, 1u);
    EXPECT_EQ(map.lines[0].flags, lineBlocksAll | lineTwoSided | lineNotOnAutomap);
    EXPECT_EQ(map.lines[0].special, 243);
    EXPECT_EQ(map.lines[1].startVertex, 1u);
    EXPECT_EQ(map.lines[1].flags, 0);
    ASSERT_EQ(map.things.size(), 1u);
    EXPECT_EQ(map.things[0].x, 1.25);
    EXPECT_EQ(map.things[0].type, 3001);
    EXPECT_TRUE(map.things[0].plotted);

    TextMap thingsOnly;
    ASSERT_TRUE(readText(text, thingsOnly, TextmapParts::things));
    EXPECT_TRUE(thingsOnly.vertices.empty());
    EXPECT_TRUE(thingsOnly.lines.empty());
    EXPECT_EQ(thingsOnly.things.size(), 1u);
}

// Each fault is named with its line; what came before it is kept.
TEST(TextmapReader, FaultsNamedWithTheirLine) {
    struct Case {
        std::string text;
        int32_t line;
        std::string what;
    } cases[] = {
        {"thing { x = 1; }\nvertex { x = 1;\n y = 2;\n", 2, "the vertex block is not closed"},
        {"vertex { x = 1;\nlinedef { v1 = 0; }", 1, "the vertex block is not closed"},
        {"thing {\n x = true; }", 2, "x is not a number"},
        {"linedef { v1 = 1.5; }", 1, "v1 is not a whole number"},
        {"linedef { twosided = 1; }", 1, "twosided is not true or false"},
        {"thing { skill4 = \"yes\"; }", 1, "skill4 is not true or false"},
        {"\n\nthing { type 3001; }", 3, "no = after type"},
        {"vertex { x = 1 y = 2; }", 1, "no ; after the value of x"},
        {"vertex { x = ; }", 1, "x has no value"},
        {"namespace = doom;", 1, "namespace is not a string"},
        {"thing\n", 1, "no = or { after thing"},
        {"} ", 1, "} where a name belongs"},
        {"vertex { 12 = 3; }", 1, "12 where a key belongs"},
        {"/* open\n\n", 1, "a comment is not closed"},
        {"thing { comment = \"open\n}\n", 1, "a string is not closed"},
        {"thing { type = --5; }", 1, "type is not a whole number"},
        {"thing { type = +-5; }", 1, "type is not a whole number"},
        {"thing { type = 0x-7; }", 1, "type is not a whole number"},
    };
    // Reading the things alone, as the statistics do, meets each fault at the same place.
    for (TextmapParts parts : {TextmapParts::all, TextmapParts::things}) {
        for (const Case& c : cases) {
            TextMap map;
            EXPECT_FALSE(readText(c.text, map, parts)) << c.text;
            EXPECT_EQ(map.error.line, c.line) << c.text;
            EXPECT_EQ(map.error.what, c.what) << c.text;
        }
    }
    TextMap map;
    readText("thing { type = 1; }\nthing { type = 2; }\nthing { type = ; }", map);
    EXPECT_EQ(map.things.size(), 2u) << "the things before the fault";
}

// No more records are kept than a binary lump can hold; the rest are read over, faults included.
TEST(TextmapReader, KeepsAtMostTheBinaryRecordCounts) {
    std::string text;
    for (int i = 0; i < maxTextRecords + 5; ++i) {
        text += "vertex{x=1;y=2;}thing{type=1;}\n";
    }
    TextMap map;
    EXPECT_TRUE(readText(text, map));
    EXPECT_EQ(map.vertices.size(), size_t(maxTextRecords));
    EXPECT_EQ(map.things.size(), size_t(maxTextRecords));
    EXPECT_FALSE(readText(text + "thing{x=y;}", map));
    EXPECT_EQ(map.error.line, maxTextRecords + 6);
}

// A NUL byte outside a string is a fault where it stands, never a cut name; inside a string or a
// comment it is read over.
TEST(TextmapReader, ANulByteOutsideAStringIsAFault) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        int32_t line; // 0: read
        std::string what;
    } cases[] = {
        {"x\0zz = 300;"s, 1, "a NUL byte where a name belongs"},
        {"\n\0 = 5;"s, 2, "a NUL byte where a name belongs"},
        {"vertex {\n x\0zz = 300; }"s, 2, "a NUL byte where a key belongs"},
        {"thing { type\n\n = 30\0; }"s, 3, "a NUL byte where a value belongs"},
        {"thing { type = 3 \0; }"s, 1, "a NUL byte where ; belongs"},
        {"thing { type \0= 3; }"s, 1, "a NUL byte where = belongs"},
        {"thing \0{ type = 3; }"s, 1, "a NUL byte where = or { belongs"},
        {"sidedef { texturetop = \"A\0B\"; } // \0\n/* \0 */ thing { type = 3; }"s, 0, ""},
    };
    for (const Case& c : cases) {
        TextMap map;
        EXPECT_EQ(readText(c.text, map), c.line == 0) << c.what;
        EXPECT_EQ(map.error.line, c.line) << c.what;
        EXPECT_EQ(map.error.what, c.what);
    }
}

// A number of any length is read whole, with the value of its first significant digits; a word
// of any length that is no number is none, and a name of any length is an unknown key.
TEST(TextmapReader, NumbersAndNamesOfAnyLength) {
    auto longer = [](const std::string& head, size_t length, char fill, const std::string& tail) {
        return head + std::string(length - head.size() - tail.size(), fill) + tail;
    };
    struct Case {
        std::string value;
        double x;
    } cases[] = {
        {longer("-", 74, '0', "64.5"), -64.5},
        {longer("+0000", 74, '0', "12.250"), 12.25},
        {longer("1.", 74, '0', "1"), 1.0},
        {longer("0.", 74, '0', "1e72"), 1000.0},
        {longer("0.", 74, '0', "1E+0000065"), 100.0},
        {longer("3.", 74, '3', ""), 10.0 / 3.0},
        {longer("0x", 74, '0', "1F"), 31.0},
        {longer("-0X0", 74, '0', "ff"), -255.0},
        {longer("2", 74, '0', "e-72"), 0.002},
        {longer("0", 74, '0', "7"), 7.0},
        {longer("1", 74, '0', ""), 32767.0},
        {longer("-", 100000, '0', "32768.5"), -32768.0},
    };
    for (const Case& c : cases) {
        TextMap map;
        std::string shown = c.value.substr(0, 80);
        ASSERT_TRUE(readText("vertex { x = " + c.value + "; }", map)) << shown;
        ASSERT_EQ(map.vertices.size(), 1u);
        EXPECT_EQ(map.vertices[0].x, c.x) << shown;
    }
    const std::string notNumbers[] = {
        longer("1", 74, '0', "x"),   longer("1.", 74, '5', ".5"), longer("0x", 74, 'f', ""),
        longer("1", 74, '0', "e"),   longer("1e", 74, '5', "e5"), longer("+", 74, '.', ""),
        longer("-0x", 74, '0', "g"), longer("1", 74, '0', "e+"),  longer("1", 74, '0', "e1000")};
    for (const std::string& value : notNumbers) {
        TextMap map;
        EXPECT_FALSE(readText("\nvertex { x = " + value + "; }", map)) << value;
        EXPECT_EQ(map.error.line, 2) << value;
        EXPECT_EQ(map.error.what, std::string("x is not a number")) << value;
    }
    TextMap map;
    ASSERT_TRUE(readText("thing { type = " + longer("+", 74, '0', "3001") + "; " +
                             longer("user_", 300, 'k', "") + " = " + longer("9", 80, '9', "") +
                             "; }",
                         map))
        << map.error.what;
    ASSERT_EQ(map.things.size(), 1u);
    EXPECT_EQ(map.things[0].type, 3001);
    EXPECT_FALSE(readText("thing { type = " + longer("1", 74, '0', "") + "; }", map));
    EXPECT_EQ(map.error.what, std::string("type is not a whole number"));
}

// An assignment as editors write it is read without tokens; a comment beside each symbol makes
// the reader take it token by token. Both readings give the same records, and the same fault at
// the same line, for every value, the lines after it counted alike.
TEST(TextmapReader, AssignmentsReadAlikeWithAndWithoutTokens) {
    const char* const keys[] = {
        "vertex x",     "linedef v1",   "linedef special", "linedef Blocking", "thing type",
        "thing SKILL4", "thing single", "thing y",         "sector special",   "thing arg0"};
    const char* const values[] = {"-16384.000",
                                  "7",
                                  "-0",
                                  "+5",
                                  "5.",
                                  ".5",
                                  "-.5",
                                  "0x10",
                                  "1e3",
                                  "123456789012345",
                                  "1234567890123456",
                                  "0.123456789012345",
                                  "0.1234567890123456",
                                  "-",
                                  "+",
                                  ".",
                                  "1.2.3",
                                  "5a",
                                  "5-",
                                  "true",
                                  "TRUE",
                                  "False",
                                  "tru",
                                  "truee",
                                  "t_rue",
                                  "\"abc\"",
                                  "\"\"",
                                  "\"a\\\"b\"",
                                  "\"a{b\"",
                                  "{",
                                  "5 6"};
    auto exact = [](double units) {
        char shown[32];
        std::snprintf(shown, sizeof shown, "%a", units);
        return std::string(shown);
    };
    auto records = [&exact](const TextMap& m) {
        std::string shown;
        for (const TextVertex& v : m.vertices) {
            shown += "v " + exact(v.x) + " " + exact(v.y) + "\n";
        }
        for (const MapLineDef& l : m.lines) {
            shown += "l " + std::to_string(l.startVertex) + " " + std::to_string(l.endVertex) +
                     " " + std::to_string(l.flags) + " " + std::to_string(l.special) + "\n";
        }
        for (const RealMapThing& t : m.things) {
            shown += "t " + exact(t.x) + " " + exact(t.y) + " " + std::to_string(t.type) + " " +
                     std::to_string(t.skillClasses) + " " + std::to_string(t.singlePlayer) +
                     std::to_string(t.plotted) + "\n";
        }
        for (const TextSector& sector : m.sectors) {
            shown += "s " + std::to_string(sector.special) + "\n";
        }
        return shown + std::to_string(m.error.line) + ": " + m.error.what;
    };
    for (const char* blockAndKey : keys) {
        std::string block(blockAndKey, std::strchr(blockAndKey, ' '));
        std::string key = std::strchr(blockAndKey, ' ') + 1;
        for (const char* value : values) {
            for (const char* space : {" ", "\n"}) {
                std::string plain = block + " {\n" + key + space + "=" + space + value + space +
                                    ";\n}\nthing { x = ; }";
                std::string tokens = block + " {\n" + key + " /**/" + space + "=" + space + value +
                                     " /**/" + space + ";\n}\nthing { x = ; }";
                TextMap quick;
                TextMap slow;
                readText(plain, quick);
                readText(tokens, slow);
                EXPECT_EQ(records(quick), records(slow)) << plain;
            }
        }
    }
}

// The lump is read in blocks: a token across a block's edge reads as one wholly inside a block.
TEST(TextmapReader, TokensAcrossTheReadBlocksEdge) {
    const std::string tail = "vertex /* a\ncomment */ { x = " + std::string(70, '0') +
                             "12.5; y = 0x00FF; } // end\n"
                             "sidedef { texturetop = \"A\\\"B\"; }\n"
                             "thing { type = 3001; skill4 = TRUE; single = true; }";
    for (size_t padding = recordBufferSize - tail.size(); padding <= recordBufferSize + 2;
         ++padding) {
        TextMap map;
        ASSERT_TRUE(readText(std::string(padding - 1, ' ') + "\n" + tail, map))
            << padding << ": " << map.error.line << " " << map.error.what;
        ASSERT_EQ(map.vertices.size(), 1u) << padding;
        EXPECT_EQ(map.vertices[0].x, 12.5) << padding;
        EXPECT_EQ(map.vertices[0].y, 255) << padding;
        ASSERT_EQ(map.things.size(), 1u) << padding;
        EXPECT_TRUE(map.things[0].plotted) << padding;
        EXPECT_FALSE(readText(std::string(padding - 1, ' ') + "\n" + tail + "\n}", map));
        EXPECT_EQ(map.error.line, 6) << padding;
    }
}

// The longest lump a directory entry can give, 2^31 - 1 bytes, all line ends: the line count
// goes past the 32-bit range (which the sanitizers' build checks), and the lump reads as empty.
TEST(TextmapReader, LineCountOfTheLongestLump) {
    constexpr int64_t lumpLimit = INT32_MAX;
    TempDir dir;
    std::error_code error;
    if (std::filesystem::space(dir.path(), error).available < uint64_t{3} << 30) {
        GTEST_SKIP() << "3 GiB free are needed in " << dir.path();
    }
    std::string path = dir.file("lines.wad");
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    const std::vector<char> lineEnds(size_t{1} << 20, '\n');
    for (int64_t left = lumpLimit; left > 0; left -= int64_t(lineEnds.size())) {
        size_t n = size_t(std::min<int64_t>(left, int64_t(lineEnds.size())));
        ASSERT_EQ(std::fwrite(lineEnds.data(), 1, n, out), n);
    }
    ASSERT_EQ(std::fclose(out), 0);
    WadFile wad;
    ASSERT_TRUE(openWadFile(wad, path.c_str()));
    TextMap map;
    map.things.push_back({});
    EXPECT_TRUE(readTextmap(wad, {0, int32_t{lumpLimit}}, TextmapParts::all, map))
        << map.error.what;
    EXPECT_EQ(map.error.line, 0);
    EXPECT_TRUE(map.things.empty());
    closeWadFile(wad);
}
