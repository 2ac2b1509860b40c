// A map's own lumps and format from its marker, and its records through the block reader.

#include "map_lumps.h"
#include "map_things.h"
#include "open_wad.h"
#include "record_reader.h"
#include "temp_dir.h"
#include "wad_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ownLumpNames(WadFile& wad, const MapLumps& map) {
    std::vector<std::string> names;
    EXPECT_TRUE(forEachMapLump(wad, map, [&names](const DirEntry& entry) {
        names.emplace_back(entry.name, strnlen(entry.name, lumpNameSize));
    }));
    return names;
}

WadWriter lumps(std::initializer_list<const char*> names) {
    WadWriter wad;
    for (const char* name : names) {
        wad.lump(name, Bytes(4, 1));
    }
    return wad;
}

} // namespace

// Which entries after a marker are the map's, and which format they make: the lumps of the next
// map are never its own.
TEST(MapLumps, OwnLumpsAndFormatFromTheMarker) {
    struct Case {
        const char* what;
        WadWriter wad;
        const char* marker;
        std::vector<std::string> own;
        MapFormat format;
    } cases[] = {
        {"nodeless, then the next map",
         lumps({"E1M1", "THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SECTORS", "E1M2", "THINGS",
                "LINEDEFS", "NODES"}),
         "E1M1",
         {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SECTORS"},
         MapFormat::doom},
        {"GL nodes belong to the map before them",
         lumps({"MAP01", "THINGS", "LINEDEFS", "VERTEXES", "BLOCKMAP", "GL_MAP01", "GL_VERT",
                "GL_SEGS", "GL_SSECT", "GL_NODES", "GL_PVS", "MAP02", "THINGS"}),
         "MAP01",
         {"THINGS", "LINEDEFS", "VERTEXES", "BLOCKMAP", "GL_MAP01", "GL_VERT", "GL_SEGS",
          "GL_SSECT", "GL_NODES", "GL_PVS"},
         MapFormat::doom},
        {"BEHAVIOR makes the Hexen format",
         lumps({"MAP01", "THINGS", "LINEDEFS", "VERTEXES", "BEHAVIOR", "SCRIPTS", "PLAYPAL"}),
         "MAP01",
         {"THINGS", "LINEDEFS", "VERTEXES", "BEHAVIOR", "SCRIPTS"},
         MapFormat::hexen},
        {"a BEHAVIOR after the map's end is not its own",
         lumps({"E1M1", "THINGS", "LINEDEFS", "E1M2", "BEHAVIOR"}),
         "E1M1",
         {"THINGS", "LINEDEFS"},
         MapFormat::doom},
        {"TEXTMAP runs to ENDMAP, whatever lies between",
         lumps(
             {"MAP01", "TEXTMAP", "ZNODES", "DIALOGUE", "REJECT", "BEHAVIOR", "ENDMAP", "THINGS"}),
         "MAP01",
         {"TEXTMAP", "ZNODES", "DIALOGUE", "REJECT", "BEHAVIOR", "ENDMAP"},
         MapFormat::udmf},
        {"a TEXTMAP without ENDMAP ends before the next map",
         lumps({"MAP01", "TEXTMAP", "ZNODES", "MAP02", "TEXTMAP", "ENDMAP"}),
         "MAP01",
         {"TEXTMAP", "ZNODES"},
         MapFormat::udmf},
        {"a marker right after a marker: no lumps",
         lumps({"E1M1", "E1M2", "THINGS"}),
         "E1M1",
         {},
         MapFormat::doom},
        {"names are whole: THINGSX ends the map",
         lumps({"E1M1", "THINGS", "THINGSX", "LINEDEFS"}),
         "E1M1",
         {"THINGS"},
         MapFormat::doom},
        {"the last entry of the directory",
         lumps({"PLAYPAL", "E1M1"}),
         "E1M1",
         {},
         MapFormat::doom},
    };
    for (Case& c : cases) {
        OpenWad file(c.wad.bytes(), HeaderRead::yes);
        MapLumps map;
        ASSERT_TRUE(findMapNamed(file.wad, c.marker, map)) << c.what;
        EXPECT_STREQ(map.marker, c.marker) << c.what;
        EXPECT_EQ(map.format, c.format) << c.what;
        EXPECT_EQ(ownLumpNames(file.wad, map), c.own) << c.what;
        MapLumps again;
        ASSERT_TRUE(findMapAt(file.wad, map.markerIndex, again)) << c.what;
        EXPECT_EQ(again.lumpCount, map.lumpCount) << c.what;
        EXPECT_EQ(again.format, map.format) << c.what;
    }
}

// The map's THINGS, LINEDEFS and VERTEXES are its own or none, never another map's.
TEST(MapLumps, AMissingLumpIsMissing) {
    Bytes things = encodeThings({{1, 2, 0, 1, thingOnSkill4}});
    OpenWad file(WadWriter()
                     .lump("E1M1")
                     .lump("THINGS", things)
                     .lump("SIDEDEFS")
                     .map("E1M2", things, encodeLinedefs({{0, 1, lineBlocksAll, 0, 0, 0, -1}}),
                          encodeVertexes({{0, 0}, {9, 9}}))
                     .bytes(),
                 HeaderRead::yes);
    MapLumps map;
    ASSERT_TRUE(findMapNamed(file.wad, "E1M1", map));
    EXPECT_EQ(map.things.size, 10);
    EXPECT_EQ(map.linedefs.size, 0);
    EXPECT_EQ(map.vertexes.size, 0);
    EXPECT_FALSE(findMapNamed(file.wad, "E1M3", map));
    EXPECT_FALSE(findMapAt(file.wad, 99, map));
    EXPECT_FALSE(findMapAt(file.wad, -1, map));
    EXPECT_FALSE(findMapNamed(file.wad, "E1M", map)) << "a name is found whole";
}

// Each format's things as the picture and the statistics take them: skill classes, and whether a
// single-player game at skill 4 shows it.
TEST(MapThings, EachFormatsSkillsAndSinglePlayer) {
    constexpr uint16_t allSkills = thingOnSkills1And2 | thingOnSkill3 | thingOnSkill4;
    constexpr uint16_t otherBit = 0x100; // a bit of neither format's skills or single player
    constexpr uint16_t hexenCooperative = 0x200, hexenDeathmatch = 0x400;
    std::vector<ThingRecord> doom = {{1, 2, 0, 3004, allSkills},
                                     {3, 4, 0, 9, thingOnSkill4 | thingMultiplayerOnly},
                                     {5, 6, 0, 58, thingOnSkill4},
                                     {7, 8, 0, 11, otherBit}};
    std::vector<HexenThingRecord> hexen = {
        {0, 1, 2, 0, 0, 3004, allSkills | hexenThingInSinglePlayer, 0},
        {0, 3, 4, 0, 0, 9, thingOnSkill4, 0},
        {0, 5, 6, 0, 0, 58, thingOnSkill4 | hexenThingInSinglePlayer, 0},
        {0, 7, 8, 0, 0, 11, hexenCooperative | hexenDeathmatch, 0}};
    std::string text = "namespace = \"hexen\";\n"
                       "thing { x = 1; y = 2; type = 3004; skill2 = true; skill3 = true;"
                       " skill5 = true; single = true; }\n"
                       "thing { x = 3.5; y = 4; type = 9; skill4 = true; }\n"
                       "thing { x = 5; y = 6; type = 58; skill4 = true; single = true; }\n"
                       "thing { x = 7; y = 8; type = 11; }\n";
    struct Expected {
        int32_t type;
        uint8_t classes;
        bool single;
        bool plotted;
    };
    constexpr uint8_t all = skillClass12 | skillClass3 | skillClass4, hard = skillClass4;
    std::vector<Expected> doomWant = {{3004, all, true, true},
                                      {9, hard, false, false},
                                      {58, hard, true, true},
                                      {11, 0, true, false}};
    std::vector<Expected> hexenWant = {{3004, all, true, true},
                                       {9, hard, false, false},
                                       {58, hard, true, true},
                                       {11, 0, false, false}};
    std::vector<Expected> textWant = {{3004, all, true, false},
                                      {9, hard, false, false},
                                      {58, hard, true, true},
                                      {11, 0, false, false}};
    OpenWad file(WadWriter()
                     .map("E1M1", encodeThings(doom), {}, {})
                     .hexenMap("E1M2", encodeHexenThings(hexen), {}, {})
                     .textMap("E1M3", text)
                     .bytes(),
                 HeaderRead::yes);
    struct Case {
        const char* marker;
        std::vector<Expected> want;
    } cases[] = {{"E1M1", doomWant}, {"E1M2", hexenWant}, {"E1M3", textWant}};
    for (const Case& c : cases) {
        MapLumps map;
        ASSERT_TRUE(findMapNamed(file.wad, c.marker, map));
        std::vector<Expected> got;
        TextmapError error;
        int32_t count = forEachMapThing(
            file.wad, map,
            [&got](const auto& t) {
                got.push_back({t.type, t.skillClasses, t.singlePlayer, t.plotted});
            },
            error);
        EXPECT_EQ(error.line, 0) << error.what;
        EXPECT_EQ(count, 4) << c.marker;
        ASSERT_EQ(got.size(), c.want.size()) << c.marker;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].type, c.want[i].type) << c.marker << " " << i;
            EXPECT_EQ(got[i].classes, c.want[i].classes) << c.marker << " " << i;
            EXPECT_EQ(got[i].single, c.want[i].single) << c.marker << " " << i;
            EXPECT_EQ(got[i].plotted, c.want[i].plotted) << c.marker << " " << i;
        }
    }
}

// The reader yields the whole records a lump holds in the file, across many refills: a lump cut
// by the file's end, a size that is no multiple, the 32767-record limit, a lump out of reach.
TEST(RecordReader, WholeRecordsAcrossBlocksAsTheLumpAllows) {
    Bytes big(40000 * 10);
    for (size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<uint8_t>(i / 10);
    }
    WadWriter writer;
    writer.lump("BIG", big).entry("ODD", 12, 25).entry("PASTEND", 12, 1 << 30);
    writer.entry("NOWHERE", -4, 100).entry("BEYOND", 1 << 30, 100);
    OpenWad file(writer.bytes(), HeaderRead::yes);
    int64_t fileBytes = file.wad.fileLength;
    struct Case {
        LumpLocation lump;
        int32_t records;
    } cases[] = {
        {{12, int32_t(big.size())}, maxLumpRecords},
        {{12, 25}, 2},
        {{12, 1 << 30}, maxLumpRecords},
        {{int32_t(fileBytes) - 25, 100}, 2},
        {{-4, 100}, 0},
        {{1 << 30, 100}, 0},
    };
    for (const Case& c : cases) {
        RecordReader reader;
        startRecords(reader, file.wad, c.lump, 10);
        int32_t n = 0;
        bool inOrder = true;
        for (const uint8_t* record; (record = nextRecord(reader)) != nullptr; ++n) {
            long at = c.lump.filePos - 12 + long{n} * 10;
            inOrder = inOrder && (at >= long(big.size()) || record[9] == uint8_t(at / 10));
        }
        EXPECT_EQ(n, c.records) << c.lump.filePos << "+" << c.lump.size;
        EXPECT_TRUE(inOrder) << c.lump.filePos << "+" << c.lump.size;
    }
}
