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

TEST(MapSource, NoMapPastTheDirectory) {
    InProcessWad file(fourFormats());
    MapSource source{};
    EXPECT_FALSE(mapSourceAt(wadFile, wadFile.lumpCount, source));
    EXPECT_FALSE(mapSourceAt(wadFile, -1, source));
}

} // namespace
