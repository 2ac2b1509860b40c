// levplot --list: Freedoom's maps against a count of the test's own from the lumps' bytes, the
// three formats' skill and game-mode rules, broken maps, the command line, and a terminal.

#include "levplot_runner.h"
#include "map_forms.h"
#include "tmux_session.h"
#include "wad_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace {

const std::string head = "Map\tFormat\tVertices\tLines\tSectors\tThings\tMonsters 1,2/3/4\t"
                         "Items 1,2/3/4\tSecrets\tTitle";

int16_t s16(const std::string& d, size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(d[at]) | static_cast<uint8_t>(d[at + 1]) << 8);
}

int32_t s32(const std::string& d, size_t at) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(s16(d, at))) |
                                static_cast<uint32_t>(static_cast<uint16_t>(s16(d, at + 2))) << 16);
}

// The kill tally's and item tally's types, written out here apart from the viewer's table.
const std::set<int> killTypes = {3004, 9, 3001, 3002, 58, 3005, 3003, 16, 7,
                                 65,   64, 66,   67,   68, 69,   71,   84, 72};
const std::set<int> itemTypes = {2014, 2015, 2013, 83, 2022, 2023, 2024, 2026, 2045};

// One line of the table for each ExMy or MAPnn marker of a Doom-format WAD, counted from the
// bytes: records of each lump, things of each skill bit without the multiplayer bit, sectors of
// special 9 or Boom's secret bit.
std::string countedTable(const std::string& d) {
    int32_t count = s32(d, 4);
    int32_t directory = s32(d, 8);
    std::ostringstream table;
    std::string marker;
    std::map<std::string, std::pair<int32_t, int32_t>> lumps;
    auto flush = [&]() {
        if (marker.empty()) {
            return;
        }
        auto records = [&](const char* name, int size) { return lumps[name].second / size; };
        int monsters[3] = {}, items[3] = {}, secrets = 0;
        auto [thingsAt, thingsSize] = lumps["THINGS"];
        for (int32_t t = 0; t < thingsSize / 10; ++t) {
            int type = s16(d, static_cast<size_t>(thingsAt + t * 10 + 6));
            int flags = s16(d, static_cast<size_t>(thingsAt + t * 10 + 8));
            for (int bit = 0; bit < 3; ++bit) {
                bool present = (flags & (1 << bit)) != 0 && (flags & 0x10) == 0;
                monsters[bit] += present && killTypes.count(type) ? 1 : 0;
                items[bit] += present && itemTypes.count(type) ? 1 : 0;
            }
        }
        auto [sectorsAt, sectorsSize] = lumps["SECTORS"];
        for (int32_t s = 0; s < sectorsSize / 26; ++s) {
            int special = s16(d, static_cast<size_t>(sectorsAt + s * 26 + 22));
            secrets += special == 9 || (special & 0x80) != 0 ? 1 : 0;
        }
        table << marker << "\tDoom\t" << records("VERTEXES", 4) << '\t' << records("LINEDEFS", 14)
              << '\t' << records("SECTORS", 26) << '\t' << records("THINGS", 10) << '\t'
              << monsters[0] << '/' << monsters[1] << '/' << monsters[2] << '\t' << items[0] << '/'
              << items[1] << '/' << items[2] << '\t' << secrets << '\n';
        marker.clear();
        lumps.clear();
    };
    for (int32_t i = 0; i < count; ++i) {
        size_t at = static_cast<size_t>(directory + i * 16);
        std::string name = d.substr(at + 8, 8).c_str();
        bool isMarker = (name.size() == 4 && name[0] == 'E' && name[2] == 'M') ||
                        (name.size() == 5 && name.compare(0, 3, "MAP") == 0);
        if (isMarker) {
            flush();
            marker = name;
        } else if (!marker.empty() && !lumps.count(name)) {
            lumps[name] = {s32(d, at), s32(d, at + 4)};
        }
    }
    flush();
    return table.str();
}

// The table without its titles, and the titles by map.
std::string withoutTitles(const std::string& out, std::map<std::string, std::string>& titles) {
    std::ostringstream table;
    for (const std::string& line : splitLines(out)) {
        size_t cut = line.rfind('\t');
        if (line == head || cut == std::string::npos) {
            continue;
        }
        titles[line.substr(0, line.find('\t'))] = line.substr(cut + 1);
        table << line.substr(0, cut) << '\n';
    }
    return table.str();
}

TEST(MapList, FreedoomAgainstItsOwnBytes) {
    struct Release {
        const char* path;
        const std::string& sha256;
        const char* map;
        const char* title;
    } releases[] = {
        {"/usr/share/games/doom/freedoom1.wad", freedoom1Sha256, "E1M1", "C1M1: Outer Prison"},
        {"/usr/share/games/doom/freedoom2.wad", freedoom2Sha256, "MAP01",
         "MAP01: Hydroelectric Plant"},
    };
    for (const Release& r : releases) {
        std::string why;
        if (!isRelease(r.path, r.sha256, why)) {
            GTEST_SKIP() << why;
        }
        ProgramResult result = runProgram(builtProgram("levplot"), {"--list", r.path});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(firstLines(result.out), head + "\n");
        std::ifstream file(r.path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::map<std::string, std::string> titles;
        EXPECT_EQ(withoutTitles(result.out, titles), countedTable(bytes)) << r.path;
        EXPECT_EQ(titles[r.map], r.title);
        for (const auto& [map, title] : titles) {
            EXPECT_FALSE(title.empty()) << map; // Freedoom's DEHACKED names every map
        }
    }
}

struct ListCase {
    const char* what;
    WadWriter wad;
    std::string table; // after the head line
    int status;
    std::string err;
};

Bytes bytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Things of each kind at one skill class each, single-player or not.
Bytes hexenThings() {
    std::vector<HexenThingRecord> things;
    auto add = [&things](int16_t type, uint16_t flags) {
        things.push_back(HexenThingRecord{0, 0, 0, 0, 0, type, flags, 0});
    };
    add(3001, thingOnSkills1And2 | hexenThingInSinglePlayer);
    add(3001, thingOnSkill3 | hexenThingInSinglePlayer);
    add(3001, thingOnSkill4); // multiplayer only
    add(2014, thingOnSkill4 | hexenThingInSinglePlayer);
    add(3006, thingOnSkill4 | hexenThingInSinglePlayer); // no kill
    return encodeHexenThings(things);
}

Bytes doomThings() {
    return encodeThings({ThingRecord{0, 0, 0, 9, thingOnSkills1And2 | thingOnSkill3},
                         ThingRecord{0, 0, 0, 9, thingOnSkill4 | thingMultiplayerOnly},
                         ThingRecord{0, 0, 0, 88, thingOnSkill4},
                         ThingRecord{0, 0, 0, 2025, thingOnSkill4},
                         ThingRecord{0, 0, 0, 83, thingOnSkill4}});
}

const char* udmfText = "namespace = \"zdoom\";\n"
                       "vertex { x = 0; y = 0; } vertex { x = 64; y = 0; }\n"
                       "linedef { v1 = 0; v2 = 1; }\n"
                       "sector { special = 1024; } sector { special = 9; } sector { }\n"
                       "thing { type = 72; skill1 = true; single = true; }\n"
                       "thing { type = 72; skill3 = true; skill5 = true; single = true; }\n"
                       "thing { type = 72; skill4 = true; }\n"
                       "thing { type = 2045; skill2 = true; skill3 = true; single = true; }\n";

WadWriter doomMap() {
    WadWriter wad;
    wad.lump("MAP01")
        .lump("THINGS", doomThings())
        .lump("LINEDEFS", Bytes(28, 0))
        .lump("VERTEXES", Bytes(12, 0))
        .lump("SECTORS", sectorsWith({9, 0x80 | 2, 0x400, 0}));
    return wad;
}

std::vector<ListCase> listCases() {
    std::vector<ListCase> cases;
    cases.push_back({"Doom format: skill bits, the multiplayer bit, Boom's secret bit", doomMap(),
                     "MAP01\tDoom\t3\t2\t4\t5\t1/1/0\t0/0/1\t2\t\n", 0, ""});
    WadWriter hexen;
    hexen.hexenMap("MAP02", hexenThings(), Bytes(32, 0), Bytes(8, 0));
    hexen.lump("UMAPINFO", bytesOf("MAP MAP02 { levelname = \"Tab\there\" }"));
    cases.push_back({"Hexen format: the single-player bit", hexen,
                     "MAP02\tHexen\t2\t2\t0\t5\t1/1/0\t0/0/1\t0\tMAP02: Tab here\n", 0, ""});
    WadWriter text;
    text.textMap("ARENA", udmfText);
    cases.push_back({"UDMF: skill keys, single, ZDoom's secret bit", text,
                     "ARENA\tUDMF\t2\t1\t3\t4\t1/1/1\t1/1/0\t1\t\n", 0, ""});
    WadWriter broken = doomMap();
    broken.entry("E1M1", 0, 0).entry("THINGS", 1 << 30, 10).lump("VERTEXES", Bytes(4, 0));
    cases.push_back({"a lump past the end of the file", broken,
                     "MAP01\tDoom\t3\t2\t4\t5\t1/1/0\t0/0/1\t2\t\n"
                     "E1M1\tDoom\t1\t0\t0\t?\t?\t?\t0\t\n",
                     1, "Can't read the THINGS of E1M1: the lump runs past the end of the file\n"});
    WadWriter badText;
    badText.textMap("MAP03", "vertex { x = 0;").lump("DEHACKED", bytesOf("[STRINGS]\nHUSTR_3 = Named\n"));
    cases.push_back({"a TEXTMAP that cannot be read", badText,
                     "MAP03\tUDMF\t?\t?\t?\t?\t?\t?\t?\tNamed\n", 1,
                     "Can't read MAP03: TEXTMAP line 1: the vertex block is not closed\n"});
    WadWriter none;
    none.lump("PLAYPAL", Bytes(8, 0));
    cases.push_back({"no map", none, "", 1, "No map in t.wad\n"});
    return cases;
}

TEST(MapList, FormatsRulesAndFailures) {
    for (ListCase& c : listCases()) {
        ViewerRun run;
        runViewer(run, c.wad.bytes(), "", {"--list", "t.wad"});
        std::string expected = c.table.empty() ? "" : head + "\n" + c.table;
        EXPECT_EQ(run.result.out, expected) << c.what;
        EXPECT_EQ(run.result.err, c.err) << c.what;
        EXPECT_EQ(run.result.status, c.status) << c.what;
    }
}

TEST(MapList, GoesWithNoOtherOption) {
    for (std::vector<std::string> args : {std::vector<std::string>{"--list"},
                                          {"--list", "t.wad", "t.wad"},
                                          {"--png", "out", "--list", "t.wad"},
                                          {"--map", "MAP01", "--list", "t.wad"}}) {
        ViewerRun run;
        runViewer(run, doomMap().bytes(), "", args);
        EXPECT_EQ(run.result.status, 1) << args[0];
        EXPECT_EQ(run.result.err, "usage: LEVPLOT --list <file.wad>\n") << args[0];
        EXPECT_EQ(run.result.out, "");
    }
}

TEST(MapList, TitleControlBytesOnATerminal) {
    if (findTool("tmux").empty()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    TempDir dir;
    WadWriter wad = doomMap();
    wad.lump("UMAPINFO", bytesOf("MAP MAP01 { label = clear levelname = \"Bell\x07\x1b[2J\" }"));
    ASSERT_TRUE(wad.write(dir.file("t.wad")));
    TmuxSession tmux;
    ASSERT_TRUE(tmux.start(shellQuoted(builtProgram("levplot")) + " --list t.wad", 120, 10,
                           dir.path()));
    ASSERT_TRUE(tmux.waitForText("MAP01")) << tmux.capture();
    EXPECT_NE(tmux.capture().find("Bell??[2J"), std::string::npos) << tmux.capture();
    // Through a pipe the bytes are as stored.
    ProgramResult piped = runProgram(builtProgram("levplot"), {"--list", dir.file("t.wad")});
    EXPECT_NE(piped.out.find("Bell\x07\x1b[2J\n"), std::string::npos);
}

} // namespace
