#include "directory_walk.h"
#include "lump_name.h"
#include "open_wad.h"
#include "temp_dir.h"
#include "wad_file.h"
#include "wad_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Names of the entries a directory walk reads, as the viewer and the launcher walk.
std::vector<std::string> walkNames(WadFile& wad) {
    std::vector<std::string> names;
    forEachDirEntry(wad, [&names](DirWalk&, int32_t, const DirEntry& entry) {
        names.emplace_back(entry.name, strnlen(entry.name, lumpNameSize));
        return WalkStep::next;
    });
    return names;
}

// A 12-byte header: the identification as given, then the lump count 3 and the directory at 12.
Bytes header(const std::string& id) {
    Bytes bytes(id.begin(), id.end());
    bytes.insert(bytes.end(), {0x03, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00});
    return bytes;
}

} // namespace

TEST(WadHeader, TestAcceptsOnlyIwadAndPwad) {
    struct Case {
        Bytes bytes;
        bool passes;
    } cases[] = {
        {header("IWAD"), true},
        {header("PWAD"), true},
        {header("PWADextra"), true},
        {header("iwad"), false},
        {header("pWAD"), false},
        {header("PWAd"), false},
        {header("XWAD"), false},
        {header("IWAX"), false},
        {Bytes{'P', 'W', 'A', 'D', 0, 0, 0, 0, 12, 0, 0, 0}, true},             // count 0
        {Bytes{'P', 'W', 'A', 'D', 0xFB, 0xFF, 0xFF, 0xFF, 12, 0, 0, 0}, true}, // count -5
        {Bytes{'P', 'W', 'A', 'D', 1, 0, 0, 0, 12, 0, 0}, false},               // 11 bytes
        {Bytes{}, false},
    };
    for (const Case& c : cases) {
        OpenWad file(c.bytes);
        file.wad.lumpCount = 77;
        EXPECT_EQ(readWadHeader(file.wad), c.passes) << std::string(c.bytes.begin(), c.bytes.end());
        if (!c.passes) {
            EXPECT_EQ(file.wad.lumpCount, 77) << "a failed test stores nothing";
        }
    }
}

TEST(WadHeader, StoresCountAndOffsetWithoutCheckingTheFileLength) {
    OpenWad file(Bytes{'I', 'W', 'A', 'D', 0xFF, 0xFF, 0xFF, 0x7F, 0xF8, 0xFF, 0xFF, 0xFF});
    ASSERT_TRUE(readWadHeader(file.wad));
    EXPECT_EQ(file.wad.lumpCount, 2147483647);
    EXPECT_EQ(file.wad.directoryOffset, -8);
}

TEST(MapMarker, LooksAtCharactersZeroAndTwoOnly) {
    struct Case {
        const char name[9];
        bool marker;
    } cases[] = {
        {"E1M1", true}, {"E1M1XYZW", true}, {"EXMY", true}, {"E;M&", true},
        {"e1m1", false}, {"MAP01", false}, {"E1X1", false}, {"THINGS", false}, {"", false},
    };
    for (const Case& c : cases) {
        DirEntry entry{};
        std::memcpy(entry.name, c.name, lumpNameSize);
        EXPECT_EQ(isMapMarker(entry), c.marker) << c.name;
    }
}

TEST(MapNumberMarker, ExactlyMapAndTwoDigitsFromOneTo99) {
    struct Case {
        const char name[9];
        int number;
    } cases[] = {
        {"MAP01", 1},  {"MAP07", 7},  {"MAP99", 99}, {"MAP33", 33}, {"MAP00", 0},
        {"MAP1", 0},   {"MAP001", 0}, {"map01", 0},  {"MAP0A", 0},  {"MAPX1", 0},
        {"MAP01X", 0}, {"MAQ01", 0},  {"E1M1", 0},   {"", 0},
    };
    for (const Case& c : cases) {
        DirEntry entry{};
        std::memcpy(entry.name, c.name, lumpNameSize);
        EXPECT_EQ(mapNumberOfMarker(entry), c.number) << c.name;
    }
    // Only the sixth byte must be NUL: what stands after it is padding.
    DirEntry padded{};
    std::memcpy(padded.name, "MAP12\0XY", lumpNameSize);
    EXPECT_EQ(mapNumberOfMarker(padded), 12);
}

// "E<digits>M<digits>" as the whole name, its numbers and digit counts; the one-digit marker of
// four characters alone for the listing.
TEST(EpisodeMissionName, DigitsOfAnyCountAndTheWholeName) {
    struct Case {
        const char name[9];
        bool read;
        int episode, mission, episodeDigits, missionDigits;
        bool oneDigitMarker;
    } cases[] = {
        {"E1M1", true, 1, 1, 1, 1, true},
        {"E4M9", true, 4, 9, 1, 1, true},
        {"E12M345", true, 12, 345, 2, 3, false},
        {"E0M007", true, 0, 7, 1, 3, false},
        {"E123M456", true, 123, 456, 3, 3, false},
        {"E1M", false, 0, 0, 0, 0, false},
        {"EM1", false, 0, 0, 0, 0, false},
        {"E1M1X", false, 0, 0, 0, 0, false},
        {"E1X1", false, 0, 0, 0, 0, false},
        {"e1m1", false, 0, 0, 0, 0, false},
        {"", false, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        DirEntry entry{};
        std::memcpy(entry.name, c.name, lumpNameSize);
        EpisodeMission found;
        ASSERT_EQ(readEpisodeMission(entry.name, lumpNameSize, found), c.read) << c.name;
        EXPECT_EQ(isEpisodeMissionOfOneDigit(entry), c.oneDigitMarker) << c.name;
        if (c.read) {
            EXPECT_EQ(found.episode, c.episode) << c.name;
            EXPECT_EQ(found.mission, c.mission) << c.name;
            EXPECT_EQ(found.episodeDigits, c.episodeDigits) << c.name;
            EXPECT_EQ(found.missionDigits, c.missionDigits) << c.name;
        }
    }
    // Padding after the NUL is not examined, by either rule.
    DirEntry padded{};
    std::memcpy(padded.name, "E2M3\0XYZ", lumpNameSize);
    EpisodeMission found;
    EXPECT_TRUE(readEpisodeMission(padded.name, lumpNameSize, found));
    EXPECT_TRUE(isEpisodeMissionOfOneDigit(padded));
}

TEST(DirectoryWalk, ReadsEightCharacterNamesWithoutTerminator) {
    // Two entries at offset 12 of no bytes; the second name fills all 8 characters.
    Bytes wad = {'P', 'W', 'A', 'D', 2, 0, 0, 0, 12, 0, 0, 0};
    const Bytes nulEnded = {12, 0, 0, 0, 0, 0, 0, 0, 'E', '1', 'M', '1', 0, 0, 0, 0};
    const Bytes unended = {12, 0, 0, 0, 0, 0, 0, 0, 'V', 'E', 'R', 'T', 'E', 'X', 'E', 'S'};
    wad.insert(wad.end(), nulEnded.begin(), nulEnded.end());
    wad.insert(wad.end(), unended.begin(), unended.end());
    OpenWad file(wad);
    ASSERT_TRUE(readWadHeader(file.wad));
    EXPECT_EQ(walkNames(file.wad), (std::vector<std::string>{"E1M1", "VERTEXES"}));
    DirEntry entry{};
    std::memcpy(entry.name, "BLOCKMAPX", lumpNameSize);
    EXPECT_TRUE(lumpNameStartsWith(entry, "BLOCKMAP"));
    std::memcpy(entry.name, "THINGSXY", lumpNameSize);
    EXPECT_TRUE(lumpNameStartsWith(entry, "THINGS"));
    EXPECT_FALSE(lumpNameStartsWith(entry, "THINGSZ"));
}

TEST(DirectoryWalk, EndsWhereTheFileEndsOrTheCountSays) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::vector<std::string> names;
    } cases[] = {
        {"count 0", WadWriter().lump("E1M1").lumpCount(0).bytes(), {}},
        {"negative count", WadWriter().lump("E1M1").lumpCount(-1).bytes(), {}},
        {"count below the entries", WadWriter().lump("A").lump("B").lumpCount(1).bytes(), {"A"}},
        {"count beyond the file", WadWriter().lump("A").lump("B").lumpCount(2147483647).bytes(),
         {"A", "B"}},
        {"offset beyond the file", WadWriter().lump("A").directoryOffset(100000).bytes(), {}},
        {"negative offset", WadWriter().lump("A").directoryOffset(-16).bytes(), {}},
    };
    for (Case& c : cases) {
        OpenWad file(c.bytes);
        ASSERT_TRUE(readWadHeader(file.wad)) << c.what;
        EXPECT_EQ(walkNames(file.wad), c.names) << c.what;
    }
}

TEST(DirectoryWalk, EntryCutShortIsNotRead) {
    Bytes bytes = WadWriter().lump("E1M1").lump("E2M2").bytes();
    bytes.resize(bytes.size() - 1);
    OpenWad file(bytes);
    ASSERT_TRUE(readWadHeader(file.wad));
    EXPECT_EQ(walkNames(file.wad), std::vector<std::string>{"E1M1"});
}

// A directory of several read blocks: the walk joins them with no entry lost or repeated, a visit
// that takes the entry after its own takes it across a block's edge, and a cut ends the walk.
TEST(DirectoryWalk, EntriesAcrossReadBlocks) {
    constexpr int entries = 2500;
    WadWriter writer;
    for (int i = 0; i < entries; ++i) {
        writer.lump("L" + std::to_string(i));
    }
    Bytes whole = writer.bytes();
    Bytes cut(whole.begin(), whole.end() - (entries - 1500) * dirEntrySize - 1);
    struct Case {
        const char* what;
        const Bytes& bytes;
        int32_t first;
        int32_t last; // the index of the last entry given
    } cases[] = {
        {"whole", whole, 0, entries - 1},
        {"from the middle of a block", whole, 1000, entries - 1},
        {"cut inside entry 1499", cut, 0, 1498},
    };
    for (const Case& c : cases) {
        OpenWad file(c.bytes);
        ASSERT_TRUE(readWadHeader(file.wad)) << c.what;
        int32_t expected = c.first;
        bool inOrder = true;
        auto visit = [&](DirWalk& walk, int32_t index, const DirEntry& entry) {
            inOrder = inOrder && index == expected && entry.name == "L" + std::to_string(index);
            // Every seventh entry takes the next along with it.
            if (DirEntry next{}; index % 7 == 0 && nextDirEntry(walk, next)) {
                inOrder = inOrder && walk.index == index + 1 &&
                          next.name == "L" + std::to_string(index + 1);
            }
            expected = walk.index + 1;
            return WalkStep::next;
        };
        EXPECT_TRUE(forEachDirEntry(file.wad, visit, c.first)) << c.what;
        EXPECT_TRUE(inOrder) << c.what;
        EXPECT_EQ(expected - 1, c.last) << c.what;
    }
}

TEST(LumpBounds, ReadsStayInsideTheFile) {
    Bytes bytes = WadWriter().lump("THINGS", Bytes(25, 1)).bytes(); // data at 12..36, file 53 bytes
    OpenWad file(bytes);
    struct Case {
        LumpLocation lump;
        int64_t bytesInFile;
        int32_t things;
    } cases[] = {
        {{12, 25}, 25, 2},   {{12, 0}, 0, 0},      {{-1, 25}, 0, 0},
        {{12, -10}, 0, 0},   {{50, 100}, 3, 0},    {{53, 10}, 0, 0},
        {{1000, 10}, 0, 0},  {{0, 2147483647}, 53, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lumpBytesInFile(file.wad, c.lump), c.bytesInFile) << c.lump.filePos << "," << c.lump.size;
        EXPECT_EQ(lumpRecordCount(file.wad, c.lump, thingRecordSize), c.things);
    }
}

TEST(Records, DecodeLittleEndianSignedAndUnsigned) {
    const uint8_t thing[] = {0x00, 0x80, 0xFF, 0x7F, 0x5A, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    ThingRecord t = decodeThingRecord(thing);
    EXPECT_EQ(t.x, -32768);
    EXPECT_EQ(t.y, 32767);
    EXPECT_EQ(t.angle, 90);
    EXPECT_EQ(t.type, -1);
    EXPECT_EQ(t.flags, 0xFFFF);

    const uint8_t line[] = {0xFF, 0xFF, 0x01, 0x00, 0x81, 0x00, 0x0B,
                            0x00, 0x02, 0x01, 0x03, 0x00, 0xFF, 0xFF};
    LinedefRecord l = decodeLinedefRecord(line);
    EXPECT_EQ(l.startVertex, 65535);
    EXPECT_EQ(l.endVertex, 1);
    EXPECT_EQ(l.flags, 0x81);
    EXPECT_EQ(l.special, 11);
    EXPECT_EQ(l.tag, 0x0102);
    EXPECT_EQ(l.rightSidedef, 3);
    EXPECT_EQ(l.leftSidedef, -1);

    // tid, x, y, height, angle, type, flags, then the special and its five argument bytes.
    const uint8_t hexenThing[] = {0x07, 0x00, 0x00, 0x80, 0xFF, 0x7F, 0x10, 0x00, 0x5A, 0x00,
                                  0xBB, 0x0B, 0x04, 0x81, 0xF3, 0x01, 0x02, 0x03, 0x04, 0x05};
    HexenThingRecord ht = decodeHexenThingRecord(hexenThing);
    EXPECT_EQ(ht.tid, 7);
    EXPECT_EQ(ht.x, -32768);
    EXPECT_EQ(ht.y, 32767);
    EXPECT_EQ(ht.height, 16);
    EXPECT_EQ(ht.angle, 90);
    EXPECT_EQ(ht.type, 3003);
    EXPECT_EQ(ht.flags, 0x8104);
    EXPECT_EQ(ht.special, 0xF3);

    // v1, v2, flags, the special and its five argument bytes, then the front and back sidedefs.
    const uint8_t hexenLine[] = {0xFF, 0xFF, 0x02, 0x00, 0x85, 0x40, 0xF3, 0x01,
                                 0x02, 0x03, 0x04, 0x05, 0x09, 0x00, 0xFF, 0xFF};
    HexenLinedefRecord hl = decodeHexenLinedefRecord(hexenLine);
    EXPECT_EQ(hl.startVertex, 65535);
    EXPECT_EQ(hl.endVertex, 2);
    EXPECT_EQ(hl.flags, 0x4085);
    EXPECT_EQ(hl.special, 0xF3);

    const uint8_t vertex[] = {0x80, 0xFF, 0x40, 0x01};
    VertexRecord v = decodeVertexRecord(vertex);
    EXPECT_EQ(v.x, -128);
    EXPECT_EQ(v.y, 320);

    const uint8_t header[] = {'P', 'W', 'A', 'D', 0x01, 0x02, 0x03, 0x84, 0xFF, 0xFF, 0xFF, 0xFF};
    WadHeader h = decodeWadHeader(header);
    EXPECT_EQ(h.lumpCount, static_cast<int32_t>(0x84030201u));
    EXPECT_EQ(h.directoryOffset, -1);

    const uint8_t entry[] = {0x34, 0x12, 0x00, 0x00, 0x00, 0x00, 0x01, 0x80,
                             'V',  'E',  'R',  'T',  'E',  'X',  'E',  'S'};
    DirEntry d = decodeDirEntry(entry);
    EXPECT_EQ(d.filePos, 0x1234);
    EXPECT_EQ(d.size, static_cast<int32_t>(0x80010000u));
    EXPECT_EQ(std::string(d.name, lumpNameSize), "VERTEXES");
}

TEST(WadOpen, RefusesMissingFilesAndFolders) {
    TempDir dir;
    WadFile wad;
    EXPECT_FALSE(openWadFile(wad, dir.file("missing.wad").c_str()));
    EXPECT_FALSE(openWadFile(wad, dir.path().c_str()));
    EXPECT_EQ(wad.stream, nullptr);
}
