// The TEXTMAP reader on texts as editors write them and as they go wrong.

#include "map_lumps.h"
#include "open_wad.h"
#include "textmap_reader.h"
#include "wad_writer.h"

#include <gtest/gtest.h>

#include <string>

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
    EXPECT_EQ(map.lines[0].flags, 0x01 | 0x04 | 0x80);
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
