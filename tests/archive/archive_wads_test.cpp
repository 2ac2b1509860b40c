// The archive reader on archives made by zip and 7z: which members are WADs, their bytes, the
// maps/ rule, and every fault the reader must name.

#include "archive_maker.h"
#include "archive_wads.h"
#include "case_name.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace {

const std::string freedm = "/usr/share/games/doom/freedm.wad";
// The archive each case makes: a name with a suffix neither tool takes as its kind or adds to.
const std::string archiveName = "made.arc";

// A member as the test expects it: its name, the map a maps/ member gives, its bytes.
struct Member {
    std::string name;
    std::string mapName;
    Bytes bytes;
    bool operator==(const Member&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Member& member) {
    return out << member.name << " (map " << member.mapName << ", " << member.bytes.size()
               << " bytes)";
}

Bytes streamBytes(FILE* stream) {
    Bytes bytes;
    uint8_t block[4096];
    for (size_t got; (got = std::fread(block, 1, sizeof block, stream)) > 0;) {
        bytes.insert(bytes.end(), block, block + got);
    }
    return bytes;
}

// The WADs read, each checked to be a file without a name holding exactly its length.
std::vector<Member> membersOf(const ArchiveWads& archive) {
    std::vector<Member> members;
    for (const ArchiveWad& wad : archive.wads) {
        struct stat info {};
        EXPECT_EQ(fstat(fileno(wad.stream), &info), 0);
        EXPECT_EQ(info.st_nlink, 0u) << wad.memberName << " has a name on disk";
        Bytes bytes = streamBytes(wad.stream);
        EXPECT_EQ(static_cast<int64_t>(bytes.size()), wad.length) << wad.memberName;
        members.push_back({wad.memberName, wad.mapName, bytes});
    }
    return members;
}

Bytes map01() {
    return WadWriter().map("MAP01", {}, {}, {}).bytes();
}
Bytes e1m1() {
    return WadWriter().map("E1M1", {}, {}, {}).bytes();
}
Bytes iwadMap02() {
    return WadWriter().identification("IWAD").map("MAP02", {}, {}, {}).bytes();
}

class ArchiveReader : public testing::Test {
  protected:
    ArchiveFolder folder;
    ArchiveWads archive;

    void SetUp() override {
        std::string missing = missingArchiveTools();
        if (!missing.empty()) {
            GTEST_SKIP() << missing;
        }
    }
    void TearDown() override { closeArchiveWads(archive); }

    std::string at(const std::string& name) const { return folder.path() + "/" + name; }
    ArchiveStatus open(const std::string& name) {
        return openArchiveWads(at(name).c_str(), archive);
    }
};

TEST_F(ArchiveReader, IdgamesZipHoldsTheWadByteForByte) {
    if (!std::filesystem::exists(freedm)) {
        GTEST_SKIP() << freedm << " missing (Debian's freedoom)";
    }
    Bytes wad = readFileBytes(freedm);
    folder.put("FREEDM.WAD", wad);
    folder.putText("FREEDM.TXT", "A deathmatch set.\n");
    ASSERT_TRUE(folder.zip("freedm.zip", {"FREEDM.TXT", "FREEDM.WAD"}, {"-9"})) << folder.error;
    ASSERT_EQ(open("freedm.zip"), ArchiveStatus::opened) << archive.message;
    EXPECT_EQ(membersOf(archive), (std::vector<Member>{{"FREEDM.WAD", "", wad}}));
    EXPECT_TRUE(archive.leftOut.empty());
    EXPECT_EQ(archive.message, "");
}

struct GoodCase {
    const char* what;
    std::function<bool(ArchiveFolder&)> make; // makes archiveName in the folder
    std::vector<Member> wads;
};

void PrintTo(const GoodCase& c, std::ostream* out) {
    *out << c.what;
}

class GoodArchive : public ArchiveReader, public testing::WithParamInterface<GoodCase> {};

TEST_P(GoodArchive, GivesItsWadsInArchiveOrder) {
    const GoodCase& c = GetParam();
    ASSERT_TRUE(c.make(folder)) << folder.error;
    ASSERT_EQ(open(archiveName), ArchiveStatus::opened) << archive.message;
    EXPECT_EQ(membersOf(archive), c.wads);
    EXPECT_TRUE(archive.leftOut.empty()) << archive.leftOut.front();
}

const GoodCase goodCases[] = {
    {"WAD in a folder",
     [](ArchiveFolder& f) {
         f.put("levels/e1m1.wad", e1m1());
         f.putText("levels/e1m1.txt", "read me\n");
         return f.zip(archiveName, {"levels/", "levels/e1m1.txt", "levels/e1m1.wad"});
     },
     {{"levels/e1m1.wad", "", e1m1()}}},
    {"two WADs listed out of name order, one an IWAD",
     [](ArchiveFolder& f) {
         f.put("b.wad", map01());
         f.put("A.Wad", iwadMap02());
         return f.zip(archiveName, {"b.wad", "A.Wad"});
     },
     {{"b.wad", "", map01()}, {"A.Wad", "", iwadMap02()}}},
    {"pk3 maps folder names the maps",
     [](ArchiveFolder& f) {
         f.put("maps/MAP05.wad", map01());
         f.put("MAPS/e1m1.WAD", e1m1());
         f.put("maps/sub/deep.wad", e1m1());
         f.put("maps/longer123.wad", e1m1());
         f.put("other/maps/MAP07.wad", map01());
         f.putText("textures/readme.txt", "textures\n");
         return f.zip(archiveName,
                      {"maps/", "maps/MAP05.wad", "MAPS/e1m1.WAD", "maps/sub/deep.wad",
                       "maps/longer123.wad", "other/maps/MAP07.wad", "textures/readme.txt"});
     },
     {{"maps/MAP05.wad", "MAP05", map01()},
      {"MAPS/e1m1.WAD", "E1M1", e1m1()},
      {"maps/sub/deep.wad", "", e1m1()},
      {"maps/longer123.wad", "", e1m1()},
      {"other/maps/MAP07.wad", "", map01()}}},
    {"7z with a WAD in a folder",
     [](ArchiveFolder& f) {
         f.put("one.wad", e1m1());
         f.put("sub/two.wad", map01());
         return f.sevenZip(archiveName, {"one.wad", "sub/two.wad"});
     },
     {{"one.wad", "", e1m1()}, {"sub/two.wad", "", map01()}}},
    {"names beyond ASCII",
     [](ArchiveFolder& f) {
         f.put("caf\xC3\xA9.wad", e1m1());
         return f.sevenZip(archiveName, {"caf\xC3\xA9.wad"});
     },
     {{"caf\xC3\xA9.wad", "", e1m1()}}},
    {"zip named as a WAD, with a link to a WAD passed over",
     [](ArchiveFolder& f) {
         f.put("map.wad", map01());
         std::filesystem::create_symlink("map.wad", f.path() + "/link.wad");
         return f.zip("pack.wad", {"link.wad", "map.wad"}, {"-y"}) &&
                std::filesystem::copy_file(f.path() + "/pack.wad", f.path() + "/" + archiveName);
     },
     {{"map.wad", "", map01()}}},
};

INSTANTIATE_TEST_SUITE_P(Archives, GoodArchive, testing::ValuesIn(goodCases),
                         [](const auto& test) { return caseName(test.param.what); });

TEST_F(ArchiveReader, AnythingButAnArchiveIsLeftToTheWadReader) {
    folder.put("map.zip", map01());
    folder.putText("notes.7z", "PK but not at the start\n");
    folder.put("short.zip", Bytes{'P', 'K'});
    std::filesystem::create_directory(at("folder.zip"));
    for (const char* name : {"map.zip", "notes.7z", "short.zip", "folder.zip", "missing.zip"}) {
        EXPECT_EQ(open(name), ArchiveStatus::notArchive) << name;
        EXPECT_EQ(archive.message, "") << name;
        EXPECT_TRUE(archive.wads.empty()) << name;
    }
}

// What a damaged or odd archive gives: %s in the texts is the archive's path.
struct FaultCase {
    const char* what;
    std::function<bool(ArchiveFolder&)> make; // makes archiveName in the folder
    ArchiveStatus status;
    std::string message;              // exact, or its start where it ends in the library's words
    std::vector<std::string> leftOut; // likewise
    std::vector<std::string> kept;    // member names
};

std::string withPath(std::string text, const std::string& path) {
    size_t at = text.find("%s");
    return at == std::string::npos ? text : text.replace(at, 2, path);
}

// True when text is expected, or begins with expected and goes on with the library's words.
bool saysAsExpected(const std::string& text, const std::string& expected) {
    if (text.find('\n') != std::string::npos) {
        return false; // a line is printed with its line end added
    }
    bool endsInWords = !expected.empty() && expected.back() == ' ';
    return endsInWords ? text.size() > expected.size() && text.rfind(expected, 0) == 0
                       : text == expected;
}

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.what;
}

class DamagedArchive : public ArchiveReader, public testing::WithParamInterface<FaultCase> {};

TEST_P(DamagedArchive, IsNamedWithWhatWentWrong) {
    const FaultCase& c = GetParam();
    ASSERT_TRUE(c.make(folder)) << folder.error;
    EXPECT_EQ(open(archiveName), c.status);
    EXPECT_TRUE(saysAsExpected(archive.message, withPath(c.message, at(archiveName))))
        << archive.message;
    ASSERT_EQ(archive.leftOut.size(), c.leftOut.size());
    for (size_t i = 0; i < c.leftOut.size(); ++i) {
        EXPECT_TRUE(saysAsExpected(archive.leftOut[i], withPath(c.leftOut[i], at(archiveName))))
            << archive.leftOut[i];
    }
    std::vector<std::string> kept;
    for (const Member& member : membersOf(archive)) {
        kept.push_back(member.name);
    }
    EXPECT_EQ(kept, c.kept);
}

// Zips one member as the case's archive, then lets change rewrite its bytes.
bool zipAndChange(ArchiveFolder& f, const std::string& member, const Bytes& bytes,
                  const std::function<void(Bytes&)>& change) {
    return zipAndChange(f, archiveName, member, bytes, change);
}

const FaultCase faultCases[] = {
    {"cut short",
     [](ArchiveFolder& f) {
         return zipAndChange(f, "a.wad", variedWad(200000),
                             [](Bytes& z) { z.resize(z.size() / 2); });
     },
     ArchiveStatus::unreadable,
     "Can't read %s: ",
     {},
     {}},
    {"flipped byte in the compressed data",
     [](ArchiveFolder& f) { return zipAndChange(f, "a.wad", variedWad(200000), flipMiddleByte); },
     ArchiveStatus::unreadable,
     "Can't read %s: ",
     {},
     {}},
    {"bad header",
     [](ArchiveFolder& f) {
         f.putText(archiveName, "PK\x03\x04 and nothing a zip holds after it\n");
         return true;
     },
     ArchiveStatus::unreadable,
     "Can't read %s: ",
     {},
     {}},
    {"7z cut short",
     [](ArchiveFolder& f) {
         f.put("a.wad", variedWad(200000));
         if (!f.sevenZip("b.7z", {"a.wad"})) {
             return false;
         }
         Bytes bytes = readFileBytes(f.path() + "/b.7z");
         bytes.resize(bytes.size() - 40);
         writeFileBytes(f.path() + "/" + archiveName, bytes);
         return true;
     },
     ArchiveStatus::unreadable,
     "Can't read %s: ",
     {},
     {}},
    {"encrypted member beside a good one",
     [](ArchiveFolder& f) {
         f.put("secret.wad", map01());
         f.put("good.wad", e1m1());
         return f.zip(archiveName, {"secret.wad"}, {"-e", "-P", "password"}) &&
                f.zip(archiveName, {"good.wad"});
     },
     ArchiveStatus::opened,
     "",
     {"Leaving out secret.wad in %s: encrypted"},
     {"good.wad"}},
    {"7z of an encrypted member beside a good one",
     [](ArchiveFolder& f) {
         f.put("secret.wad", map01());
         f.put("good.wad", e1m1());
         return f.sevenZip(archiveName, {"secret.wad"}, {"-ppassword"}) &&
                f.sevenZip(archiveName, {"good.wad"});
     },
     ArchiveStatus::opened,
     "",
     {"Leaving out secret.wad in %s: encrypted"},
     {"good.wad"}},
    {"7z of encrypted names",
     [](ArchiveFolder& f) {
         f.put("secret.wad", map01());
         return f.sevenZip(archiveName, {"secret.wad"}, {"-ppassword", "-mhe=on"});
     },
     ArchiveStatus::unreadable,
     "Can't read %s: ",
     {},
     {}},
    {"member of a method the library lacks beside a good one",
     [](ArchiveFolder& f) {
         f.put("good.wad", e1m1());
         return zipAndChange(f, "odd.wad", map01(),
                             [](Bytes& z) { setFirstMemberMethod(z, 19); }) &&
                f.zip(archiveName, {"good.wad"});
     },
     ArchiveStatus::opened,
     "",
     {"Leaving out odd.wad in %s: "},
     {"good.wad"}},
    {"member inflating past its stated size",
     [](ArchiveFolder& f) {
         return zipAndChange(f, "big.wad", variedWad(300000),
                             [](Bytes& z) { setFirstMemberStatedSize(z, 1000); });
     },
     ArchiveStatus::noWad,
     "No WAD in %s",
     {"Leaving out big.wad in %s: larger than its stated size"},
     {}},
    {"member stated larger than 2 GiB",
     [](ArchiveFolder& f) {
         return zipAndChange(f, "huge.wad", map01(),
                             [](Bytes& z) { setFirstMemberStatedSize(z, 0x80000001u); });
     },
     ArchiveStatus::noWad,
     "No WAD in %s",
     {"Leaving out huge.wad in %s: larger than 2 GiB"},
     {}},
    {"text file named as a WAD",
     [](ArchiveFolder& f) {
         f.putText("readme.wad", "Not a WAD at all.\n");
         f.put("tiny.wad", Bytes{'P', 'W', 'A'});
         return f.zip(archiveName, {"readme.wad", "tiny.wad"});
     },
     ArchiveStatus::noWad,
     "No WAD in %s",
     {},
     {}},
    {"text named as a WAD is not read past its first bytes",
     [](ArchiveFolder& f) {
         Bytes text = variedWad(200000);
         std::copy_n("TEXT", 4, text.begin());
         return zipAndChange(f, "notes.wad", text, flipMiddleByte);
     },
     ArchiveStatus::noWad,
     "No WAD in %s",
     {},
     {}},
    {"zip inside a zip",
     [](ArchiveFolder& f) {
         f.put("map.wad", map01());
         return f.zip("inner.zip", {"map.wad"}) &&
                std::filesystem::copy_file(f.path() + "/inner.zip", f.path() + "/inner.wad") &&
                f.zip(archiveName, {"inner.zip", "inner.wad"});
     },
     ArchiveStatus::noWad,
     "No WAD in %s",
     {},
     {}},
    {"empty zip",
     [](ArchiveFolder& f) {
         Bytes end = {'P', 'K', 5, 6};
         end.resize(22, 0);
         f.put(archiveName, end);
         return true;
     },
     ArchiveStatus::noWad,
     "No WAD in %s",
     {},
     {}},
};

INSTANTIATE_TEST_SUITE_P(Faults, DamagedArchive, testing::ValuesIn(faultCases),
                         [](const auto& test) { return caseName(test.param.what); });

} // namespace
