// Where a map's records come from, asked for any map of the file by its marker's directory index:
// the format, the lines and things counted, and the things decoded, as a listing of the file's
// maps would ask for them.
#include "in_process_viewer.h"
#include "map_forms.h"
#include "map_source.h"
#include "temp_dir.h"
#include "viewer_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// A TEXTMAP whose third thing breaks it: the two before are its things.
const std::string brokenThings = "namespace = \"doom\";\n"
                                 "thing { x = 10; y = 20; type = 1; }\n"
                                 "thing { x = 30; y = 40; type = 3001; }\n"
                                 "thing { x = ; }\n";

Bytes fourFormats() {
    return WadWriter()
        .map("MAP01", doomFormThings(), doomFormLines(), encodeVertexes(formVertexes))
        .hexenMap("MAP02", hexenFormThings(), hexenFormLines(), encodeVertexes(formVertexes))
        .textMap("MAP03", udmfFormText("doom", false))
        .textMap("MAP04", brokenThings)
        .bytes();
}

struct SourceCase {
    const char* marker;
    MapFormat format;
    int32_t lines;
    int32_t things;
    long xSum; // of the things decoded
};

long formXSum() {
    long sum = 0;
    for (const FormThing& t : formThings) {
        sum += t.x;
    }
    return sum;
}

TEST(MapSource, EachFormatCountedAndDecodedByItsMarkerIndex) {
    InProcessWad file(fourFormats());
    const long x = formXSum();
    const auto lines = static_cast<int32_t>(formLines.size());
    const auto things = static_cast<int32_t>(formThings.size());
    const SourceCase cases[] = {
        {"MAP01", MapFormat::doom, lines, things, x},
        {"MAP02", MapFormat::hexen, lines, things, x},
        {"MAP03", MapFormat::udmf, lines, things, x},
        {"MAP04", MapFormat::udmf, 0, 2, 40},
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.marker);
        MapLumps lumps{};
        ASSERT_TRUE(findMapNamed(wadFile, c.marker, lumps));
        MapSource source{};
        ASSERT_TRUE(mapSourceAt(wadFile, lumps.markerIndex, source));
        EXPECT_STREQ(source.marker, c.marker);
        EXPECT_EQ(source.format, c.format);
        EXPECT_EQ(sourceLineCount(wadFile, source), c.lines);
        EXPECT_EQ(sourceThingCount(wadFile, source), c.things);
        long xSum = 0;
        int32_t visited = forEachSourceThing(wadFile, source, [&xSum](const auto& thing) {
            xSum += static_cast<long>(thing.x);
        });
        EXPECT_EQ(visited, c.things);
        EXPECT_EQ(xSum, c.xSum);
    }
}

long thingXSum(const MapSource& source) {
    long sum = 0;
    forEachSourceThing(wadFile, source, [&sum](const auto& t) { sum += static_cast<long>(t.x); });
    return sum;
}

// Puts the text over the file's bytes at the offset, as another program writing the file would.
void overwrite(const std::string& path, long offset, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    std::fseek(file, offset, SEEK_SET);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

// A text map shown is read once: its counts and things come from the records the picture holds,
// those before a fault too, even when the lump's bytes change meanwhile; once it is freed they
// are read anew.
TEST(MapSource, AShownTextMapIsReadOnceForItsCountsAndThings) {
    struct Case {
        const char* what;
        std::string text;
        MapLoad load;
        const char* message; // how what loading printed begins
    };
    const std::string whole = "namespace = \"doom\";\n"
                              "thing { x = 10; y = 20; type = 1; }\n"
                              "thing { x = 30; y = 40; type = 3001; }\n";
    const Case cases[] = {
        {"whole", whole, MapLoad::loaded, ""},
        {"broken", brokenThings, MapLoad::badTextmap, "Can't read MAP01: TEXTMAP line 4: "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("t.wad");
        writeFileBytes(path, WadWriter().textMap("MAP01", c.text).bytes());
        FILE* stream = std::fopen(path.c_str(), "rb");
        ASSERT_NE(stream, nullptr);
        std::setvbuf(stream, nullptr, _IONBF, 0); // every read reaches the file
        attachWadStream(wadFile, stream);
        ASSERT_TRUE(readWadHeader(wadFile));
        MapSource source{};
        ASSERT_TRUE(mapSourceAt(wadFile, 0, source));
        testing::internal::CaptureStderr();
        EXPECT_EQ(loadShownMap(source, LumpReport::quiet), c.load);
        EXPECT_EQ(testing::internal::GetCapturedStderr().rfind(c.message, 0), 0u);
        // The first thing's x = 10 becomes x = 90 in the file.
        overwrite(path, source.textmap.filePos + static_cast<long>(c.text.find("10;")), "90;");
        EXPECT_EQ(sourceThingCount(wadFile, source), 2);
        EXPECT_EQ(thingXSum(source), 40);
        freeShownMap();
        EXPECT_EQ(thingXSum(source), 120);
        closeWadFile(wadFile);
    }
}

// Specials secret by one rule or the other: 9 and Boom's bit by Doom's, 1024 by ZDoom's.
const std::initializer_list<int16_t> sectorSpecials = {9, 0x80 | 2, 1024, 0, 1024 | 9};
constexpr int32_t doomSecrets = 3;
constexpr int32_t zdoomSecrets = 2;

// A binary map's lumps with its SECTORS, and BEHAVIOR for the Hexen format.
void binaryMap(WadWriter& wad, const char* marker, bool hexen) {
    wad.lump(marker)
        .lump("THINGS", hexen ? hexenFormThings() : doomFormThings())
        .lump("LINEDEFS", hexen ? hexenFormLines() : doomFormLines())
        .lump("SIDEDEFS")
        .lump("VERTEXES", encodeVertexes(formVertexes))
        .lump("SECTORS", sectorsWith(sectorSpecials));
    if (hexen) {
        wad.lump("BEHAVIOR", Bytes(16, 0));
    }
}

std::string withSectors(const std::string& nameSpace) {
    std::string text = udmfFormText(nameSpace, false);
    for (int16_t special : sectorSpecials) {
        text += "sector { special = " + std::to_string(special) + "; }\n";
    }
    return text;
}

Bytes sectorMaps() {
    WadWriter wad;
    binaryMap(wad, "MAP01", false);
    binaryMap(wad, "MAP02", true);
    wad.textMap("MAP03", withSectors("doom")).textMap("MAP04", withSectors("zdoom"));
    return wad.bytes();
}

int32_t secretsOf(const MapSource& source) {
    MapTally tally;
    SecretRule rule = sourceSecretRule(wadFile, source);
    forEachSourceSector(wadFile, source,
                        [&tally, rule](int32_t special) { tallySector(tally, rule, special); });
    return tally.secrets;
}

// Vertices, sectors and secrets alike in every format, whether a text map's records are held or
// read for each count.
TEST(MapSource, VerticesSectorsAndSecretsInEachFormat) {
    InProcessWad file(sectorMaps());
    const auto vertices = static_cast<int32_t>(formVertexes.size());
    const auto sectors = static_cast<int32_t>(sectorSpecials.size());
    const struct {
        const char* marker;
        SecretRule rule;
        int32_t secrets;
    } cases[] = {{"MAP01", SecretRule::doom, doomSecrets},
                 {"MAP02", SecretRule::zdoom, zdoomSecrets},
                 {"MAP03", SecretRule::doom, doomSecrets},
                 {"MAP04", SecretRule::zdoom, zdoomSecrets}};
    for (const auto& c : cases) {
        MapLumps lumps{};
        ASSERT_TRUE(findMapNamed(wadFile, c.marker, lumps));
        MapSource source{};
        ASSERT_TRUE(mapSourceAt(wadFile, lumps.markerIndex, source));
        for (bool held : {false, true}) {
            SCOPED_TRACE(std::string(c.marker) + (held ? " held" : " read"));
            ASSERT_TRUE(!held || holdSourceRecords(source));
            EXPECT_EQ(sourceVertexCount(wadFile, source), vertices);
            EXPECT_EQ(sourceSectorCount(wadFile, source), sectors);
            EXPECT_EQ(sourceSecretRule(wadFile, source), c.rule);
            EXPECT_EQ(secretsOf(source), c.secrets);
            for (RecordKind kind : {RecordKind::vertices, RecordKind::lines, RecordKind::sectors,
                                    RecordKind::things}) {
                EXPECT_TRUE(sourceRecordLump(wadFile, source, kind).whole);
            }
            freeShownMap();
        }
    }
}

// A lump whose entry runs past the end of the file is named, the others whole; a TEXTMAP's
// faults are its reader's, and holding its records fails on them.
TEST(MapSource, LumpsRunningPastTheEndAreNamed) {
    WadWriter wad;
    wad.lump("MAP01")
        .lump("THINGS", doomFormThings())
        .entry("LINEDEFS", 1 << 20, 14)
        .lump("VERTEXES", encodeVertexes(formVertexes))
        .entry("SECTORS", 12, 1 << 20);
    wad.textMap("MAP02", "vertex { x = 0;");
    InProcessWad file(wad.bytes());
    MapSource source{};
    ASSERT_TRUE(mapSourceAt(wadFile, 0, source));
    const struct {
        RecordKind kind;
        const char* name;
        bool whole;
    } lumps[] = {{RecordKind::vertices, "VERTEXES", true},
                 {RecordKind::lines, "LINEDEFS", false},
                 {RecordKind::sectors, "SECTORS", false},
                 {RecordKind::things, "THINGS", true}};
    for (const auto& l : lumps) {
        RecordLump lump = sourceRecordLump(wadFile, source, l.kind);
        EXPECT_STREQ(lump.name, l.name);
        EXPECT_EQ(lump.whole, l.whole) << l.name;
    }
    // The records read are those the file holds, as many as the count says.
    EXPECT_EQ(forEachSourceSector(wadFile, source, [](int32_t) {}),
              sourceSectorCount(wadFile, source));
    MapLumps text{};
    ASSERT_TRUE(findMapNamed(wadFile, "MAP02", text));
    ASSERT_TRUE(mapSourceAt(wadFile, text.markerIndex, source));
    EXPECT_TRUE(sourceRecordLump(wadFile, source, RecordKind::sectors).whole);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(holdSourceRecords(source));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Can't read MAP02: TEXTMAP line 1: the vertex block is not closed\n");
    freeShownMap();
}

TEST(MapSource, NoMapPastTheDirectory) {
    InProcessWad file(fourFormats());
    MapSource source{};
    EXPECT_FALSE(mapSourceAt(wadFile, wadFile.lumpCount, source));
    EXPECT_FALSE(mapSourceAt(wadFile, -1, source));
}

} // namespace
