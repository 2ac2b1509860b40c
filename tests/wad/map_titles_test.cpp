// Map titles from each lump that names maps, in their order of rank, and from broken lumps.

#include "case_name.h"
#include "map_tally.h"
#include "map_titles.h"
#include "open_wad.h"
#include "wad_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Bytes text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

struct Lump {
    const char* name;
    std::string data;
};

struct TitleCase {
    const char* what;
    std::vector<Lump> lumps;
    std::vector<std::pair<const char*, const char*>> titles; // marker, title ("" for none)
};

Bytes wadOf(const std::vector<Lump>& lumps) {
    WadWriter wad;
    wad.map("MAP01", {}, {}, {}).map("E1M1", {}, {}, {});
    for (const Lump& lump : lumps) {
        wad.lump(lump.name, text(lump.data));
    }
    return wad.bytes();
}

const std::string longTitle(10000, 'x');

const TitleCase titleCases[] = {
    {"UMAPINFO without label", {{"UMAPINFO", "MAP MAP01 { levelname = \"Entry\" }"}},
     {{"MAP01", "MAP01: Entry"}, {"E1M1", ""}}},
    {"UMAPINFO with label and other keys",
     {{"UMAPINFO", "map e1m1\n{\n music = \"D_E1M1\"\n label = \"Z1\"\n levelname = \"Gate\"\n"
                   " intertext = \"a\", \"b\"\n}\n"}},
     {{"E1M1", "Z1Gate"}}},
    {"UMAPINFO label = clear", {{"UMAPINFO", "MAP MAP01 { label = clear levelname = \"Only\" }"}},
     {{"MAP01", "Only"}}},
    {"UMAPINFO escapes", {{"UMAPINFO", "MAP MAP01 { levelname = \"A \\\"B\\\" \\\\C\" }"}},
     {{"MAP01", "MAP01: A \"B\" \\C"}}},
    {"ZMAPINFO new syntax",
     {{"ZMAPINFO", "// comment\nmap MAP01 \"Hangar\" { next = \"MAP02\" sky1 = \"SKY1\" }\n"
                   "cluster 5 { exittext = \"map E1M1 \\\"No\\\"\" }"}},
     {{"MAP01", "Hangar"}, {"E1M1", ""}}},
    {"MAPINFO old syntax and Hexen's numbers",
     {{"MAPINFO", "; Hexen\nmap 1 \"WINNOWING HALL\"\nnext 2\nsky1 SKY2 0\nmap E1M1 \"Old\"\n"}},
     {{"MAP01", "WINNOWING HALL"}, {"E1M1", "Old"}}},
    {"MAPINFO is not read beside a ZMAPINFO",
     {{"MAPINFO", "map MAP01 \"Old\"\nmap E1M1 \"Old\""}, {"ZMAPINFO", "map MAP01 \"New\" {}"}},
     {{"MAP01", "New"}, {"E1M1", ""}}},
    {"lookup through LANGUAGE",
     {{"ZMAPINFO", "map MAP01 lookup \"MYNAME\" { }"},
      {"LANGUAGE", "[fr]\nMYNAME = \"Le nom\";\n[enu default]\nMYNAME = \"The \" \"name\";\n"
                   "[de]\nMYNAME = \"Der Name\";"}},
     {{"MAP01", "The name"}}},
    {"lookup through DEHACKED",
     {{"MAPINFO", "map MAP01 lookup HUSTR_30\n"},
      {"DEHACKED", "Patch File for DeHackEd v3.0\n[STRINGS]\nHUSTR_30 = Looked up\n"}},
     {{"MAP01", "Looked up"}}},
    {"BEX strings for ExMy and MAPnn",
     {{"DEHACKED", "# comment\n[PARS]\npar 1 1 30\n[STRINGS]\nHUSTR_E1M1 = C1M1: Outer \\\n"
                   "      Prison\r\nhustr_1 = MAP01: Plant  \n[CODEPTR]\nHUSTR_01 = no\n"}},
     {{"E1M1", "C1M1: Outer Prison"}, {"MAP01", "MAP01: Plant"}}},
    {"HUSTR_n takes no leading zero",
     {{"DEHACKED", "[STRINGS]\nHUSTR_01 = Zero led\n"}}, {{"MAP01", ""}}},
    {"UMAPINFO before MAPINFO before DEHACKED",
     {{"DEHACKED", "[STRINGS]\nHUSTR_1 = Dehacked\nHUSTR_E1M1 = Dehacked E\n"},
      {"MAPINFO", "map E1M1 \"Mapinfo E\""},
      {"UMAPINFO", "MAP MAP01 { levelname = \"Umapinfo\" }"}},
     {{"MAP01", "MAP01: Umapinfo"}, {"E1M1", "Mapinfo E"}}},
    {"the last lump of a name",
     {{"UMAPINFO", "MAP MAP01 { levelname = \"First\" }"},
      {"UMAPINFO", "MAP MAP01 { levelname = \"Last\" }"}},
     {{"MAP01", "MAP01: Last"}}},
    {"UMAPINFO with an unclosed brace",
     {{"UMAPINFO", "MAP E1M1 { levelname = \"Kept\" }\nMAP MAP01 { levelname = \"Lost\""}},
     {{"E1M1", "E1M1: Kept"}, {"MAP01", ""}}},
    {"ZMAPINFO with an unclosed brace",
     {{"ZMAPINFO", "map E1M1 \"Kept\" {}\nmap MAP01 \"Lost\" { next = \"MAP02\""}},
     {{"E1M1", "Kept"}, {"MAP01", ""}}},
    {"MAPINFO with a missing quote",
     {{"MAPINFO", "map E1M1 \"Kept\"\nmap MAP01 \"Lost\n"},
      {"DEHACKED", "[STRINGS]\nHUSTR_1 = Fallen back\n"}},
     {{"E1M1", "Kept"}, {"MAP01", "Fallen back"}}},
    {"LANGUAGE with a missing quote",
     {{"ZMAPINFO", "map MAP01 lookup \"K\" {}"}, {"LANGUAGE", "K = \"never closed;"}},
     {{"MAP01", ""}}},
    {"a 10 KB title in each lump",
     {{"UMAPINFO", "MAP MAP01 { levelname = \"" + longTitle + "\" }"},
      {"ZMAPINFO", "map MAP01 \"" + longTitle + "\" {}\nmap E1M1 \"After\" {}"},
      {"DEHACKED", "[STRINGS]\nHUSTR_1 = " + longTitle + "\n"}},
     {{"MAP01", ""}, {"E1M1", "After"}}},
    {"a composed title over 255 bytes",
     {{"UMAPINFO", "MAP MAP01 { levelname = \"" + std::string(250, 'y') + "\" }"}},
     {{"MAP01", ""}}},
};

class MapTitles : public testing::TestWithParam<TitleCase> {};

TEST_P(MapTitles, FirstSourceThatNamesTheMap) {
    const TitleCase& c = GetParam();
    OpenWad file(wadOf(c.lumps), HeaderRead::yes);
    std::vector<MapTitle> maps(c.titles.size());
    for (size_t i = 0; i < maps.size(); ++i) {
        std::snprintf(maps[i].marker, sizeof maps[i].marker, "%s", c.titles[i].first);
    }
    findMapTitles(file.wad, maps.data(), static_cast<int>(maps.size()));
    for (size_t i = 0; i < maps.size(); ++i) {
        EXPECT_EQ(std::string(maps[i].text), c.titles[i].second) << c.titles[i].first;
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, MapTitles, testing::ValuesIn(titleCases),
                         [](const auto& param) { return caseName(param.param.what); });

TEST(MapTitleText, ControlsAndForeignBytesForAWindowAndAPicture) {
    struct Case {
        const char* title;
        const char* utf8;
        const char* latin1;
    } cases[] = {
        {"Plain", "Plain", "Plain"},
        {"Bell\a and \x1b[2J", "Bell? and ?[2J", "Bell? and ?[2J"},
        {"caf\xc3\xa9 \xe2\x80\x94", "caf\xc3\xa9 \xe2\x80\x94", "caf\xe9 ?"},
        {"Latin-1 \xe9t\xe9 \x85", "Latin-1 \xc3\xa9t\xc3\xa9 ?", "Latin-1 \xe9t\xe9 ?"},
    };
    for (const Case& c : cases) {
        char out[64];
        titleAsUtf8(c.title, out, sizeof out);
        EXPECT_STREQ(out, c.utf8) << c.title;
        titleAsLatin1(c.title, out, sizeof out);
        EXPECT_STREQ(out, c.latin1) << c.title;
    }
}

TEST(MapTitleText, PictureName) {
    char out[300];
    pictureNameOf("MAP01", "MAP01: Hydroelectric Plant", out, sizeof out);
    EXPECT_STREQ(out, "MAP01: Hydroelectric Plant");
    pictureNameOf("E1M1", "C1M1: Outer Prison", out, sizeof out);
    EXPECT_STREQ(out, "E1M1 (C1M1: Outer Prison)");
    pictureNameOf("MAP01", "MAP010 name", out, sizeof out);
    EXPECT_STREQ(out, "MAP01 (MAP010 name)");
    pictureNameOf("E1M1", "", out, sizeof out);
    EXPECT_STREQ(out, "E1M1");
}

TEST(MapTally, KindsOfThingsAndSecretSectors) {
    EXPECT_EQ(tallyKindOf(3004), TallyKind::monster);
    EXPECT_EQ(tallyKindOf(72), TallyKind::monster);
    EXPECT_EQ(tallyKindOf(3006), TallyKind::none);
    EXPECT_EQ(tallyKindOf(88), TallyKind::none);
    EXPECT_EQ(tallyKindOf(2014), TallyKind::item);
    EXPECT_EQ(tallyKindOf(2025), TallyKind::none); // the radiation suit
    EXPECT_EQ(tallyKindOf(8), TallyKind::none);    // the backpack
    struct Secret {
        SecretRule rule;
        int32_t special;
        bool secret;
    } secrets[] = {
        {SecretRule::doom, 9, true},       {SecretRule::doom, 9 | 0x40, true},
        {SecretRule::doom, 0x80, true},    {SecretRule::doom, 0x80 | 0x8, true},
        {SecretRule::doom, 8, false},      {SecretRule::doom, 1024, false},
        {SecretRule::zdoom, 1024, true},   {SecretRule::zdoom, 1024 | 0x100, true},
        {SecretRule::zdoom, 9, false},     {SecretRule::zdoom, 0x80, false},
    };
    for (const Secret& s : secrets) {
        EXPECT_EQ(isSecretSector(s.rule, s.special), s.secret) << s.special;
    }
    MapTally tally;
    tallyThing(tally, 3001, skillClass12 | skillClass4, true);
    tallyThing(tally, 3001, skillClassMask, false); // multiplayer only
    tallyThing(tally, 2013, skillClass3, true);
    EXPECT_EQ(tally.monsters[0], 1);
    EXPECT_EQ(tally.monsters[1], 0);
    EXPECT_EQ(tally.monsters[2], 1);
    EXPECT_EQ(tally.items[1], 1);
}

} // namespace
