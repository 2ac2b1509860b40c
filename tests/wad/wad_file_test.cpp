#include "temp_dir.h"
#include "wad_file.h"
#include "wad_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Opens a file of the given bytes as a program's WadFile.
struct OpenWad {
    TempDir dir;
    WadFile wad;
    explicit OpenWad(const Bytes& bytes) {
        writeFileBytes(dir.file("t.wad"), bytes);
        EXPECT_TRUE(openWadFile(wad, dir.file("t.wad").c_str()));
    }
    ~OpenWad() { closeWadFile(wad); }
};

// Names of the entries a directory walk reads, as the viewer and the launcher walk.
std::vector<std::string> walkNames(WadFile& wad) {
    std::vector<std::string> names;
    if (!seekDirectory(wad)) {
        return names;
    }
    DirEntry entry{};
    for (int32_t index = 0; index < wad.lumpCount && readDirEntry(wad, entry); ++index) {
        names.emplace_back(entry.name, strnlen(entry.name, lumpNameSize));
    }
    return names;
}

Bytes headerBytes(const std::string& id, int32_t count, int32_t offset) {
    Bytes bytes(id.begin(), id.end());
    appendLE32(bytes, static_cast<uint32_t>(count));
    appendLE32(bytes, static_cast<uint32_t>(offset));
    return bytes;
}

} // namespace

TEST(WadHeader, TestAcceptsOnlyIwadAndPwad) {
    struct Case {
        Bytes bytes;
        bool passes;
    } cases[] = {
        {headerBytes("IWAD", 3, 12), true},
        {headerBytes("PWAD", 3, 12), true},
        {headerBytes("PWADextra", 3, 12), true},
        {headerBytes("iwad", 3, 12), false},
        {headerBytes("pWAD", 3, 12), false},
        {headerBytes("PWAd", 3, 12), false},
        {headerBytes("XWAD", 3, 12), false},
        {headerBytes("IWAX", 3, 12), false},
        {headerBytes("PWAD", 0, 12), true},
        {headerBytes("PWAD", -5, 12), true},
        {Bytes{'P', 'W', 'A', 'D', 1, 0, 0, 0, 12, 0, 0}, false}, // 11 bytes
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
    OpenWad file(headerBytes("IWAD", 2147483647, -8));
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

TEST(DirectoryWalk, ReadsEightCharacterNamesWithoutTerminator) {
    OpenWad file(WadWriter().map("E1M1", {}, {}, {}).bytes());
    ASSERT_TRUE(readWadHeader(file.wad));
    std::vector<std::string> expected = {"E1M1",     "THINGS", "LINEDEFS", "SIDEDEFS",
                                         "VERTEXES", "SEGS",   "SSECTORS", "NODES",
                                         "SECTORS",  "REJECT", "BLOCKMAP"};
    EXPECT_EQ(walkNames(file.wad), expected);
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
    Bytes things = encodeThings({{-32768, 32767, 90, -1, 0xFFFF}});
    ThingRecord t = decodeThingRecord(things.data());
    EXPECT_EQ(t.x, -32768);
    EXPECT_EQ(t.y, 32767);
    EXPECT_EQ(t.type, -1);
    EXPECT_EQ(t.flags, 0xFFFF);
    Bytes lines = encodeLinedefs({{65535, 1, 0x81, 11, 0, 0, -1}});
    LinedefRecord l = decodeLinedefRecord(lines.data());
    EXPECT_EQ(l.startVertex, 65535);
    EXPECT_EQ(l.endVertex, 1);
    EXPECT_EQ(l.flags, 0x81);
    EXPECT_EQ(l.special, 11);
    EXPECT_EQ(l.leftSidedef, -1);
    Bytes header = {'P', 'W', 'A', 'D', 0x01, 0x02, 0x03, 0x84, 0xFF, 0xFF, 0xFF, 0xFF};
    WadHeader h = decodeWadHeader(header.data());
    EXPECT_EQ(h.lumpCount, static_cast<int32_t>(0x84030201u));
    EXPECT_EQ(h.directoryOffset, -1);
}

TEST(WadOpen, RefusesMissingFilesAndFolders) {
    TempDir dir;
    WadFile wad;
    EXPECT_FALSE(openWadFile(wad, dir.file("missing.wad").c_str()));
    EXPECT_FALSE(openWadFile(wad, dir.path().c_str()));
    EXPECT_EQ(wad.stream, nullptr);
}
