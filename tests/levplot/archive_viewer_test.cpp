// The viewer, --map and the export on archives made by zip and 7z: every map is what the WAD
// that holds it gives alone, and a damaged archive is named in every form of the command line.

#include "archive_maker.h"
#include "case_name.h"
#include "doom2_map.h"
#include "levplot_runner.h"
#include "tmux_session.h"
#include "viewer_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

namespace {

const std::string freedm = "/usr/share/games/doom/freedm.wad";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The numbers the menu takes for a map: "2 3" for E2M3, "7" for MAP07.
std::string menuChoice(const std::string& name) {
    if (name[0] == 'E') {
        return std::string{name[1], ' ', name[3]};
    }
    return std::to_string(std::stoi(name.substr(3)));
}

class ArchiveViewer : public testing::Test {
  protected:
    ArchiveFolder folder;

    void SetUp() override {
        std::string missing = missingArchiveTools();
        if (!missing.empty()) {
            GTEST_SKIP() << missing;
        }
        copyLabelFont(folder.path());
    }
    ProgramResult run(const std::vector<std::string>& args, const std::string& input = "") const {
        return runViewerIn(folder.path(), args, input);
    }
    std::string at(const std::string& name) const { return folder.path() + "/" + name; }
};

TEST_F(ArchiveViewer, IdgamesZipGivesWhatItsWadGives) {
    if (!std::filesystem::exists(freedm)) {
        GTEST_SKIP() << freedm << " missing (Debian's freedoom)";
    }
    folder.put("FREEDM.WAD", readFileBytes(freedm));
    folder.putText("FREEDM.TXT", "A deathmatch set for Freedoom.\n");
    ASSERT_TRUE(folder.zip("freedm.zip", {"FREEDM.TXT", "FREEDM.WAD"}, {"-9"})) << folder.error;

    const std::string input = "1\n\n\n17\n\n\n32\n\n\n0\n";
    ProgramResult wad = run({"FREEDM.WAD"}, input);
    ProgramResult zip = run({"freedm.zip"}, input);
    ASSERT_EQ(wad.status, 0) << wad.err;
    EXPECT_EQ(passOutcomes(zip.out),
              (std::vector<std::string>{"view MAP01", "view MAP17", "view MAP32", ""}));
    EXPECT_EQ(replaced(zip.out, "(freedm.zip)", "(FREEDM.WAD)"), wad.out);
    EXPECT_EQ(zip.err, "");
    EXPECT_EQ(zip.status, 0);

    ProgramResult wadMap = run({"--map", "map05", "FREEDM.WAD"});
    ProgramResult zipMap = run({"--map", "map05", "freedm.zip"});
    EXPECT_EQ(zipMap.out, wadMap.out);
    EXPECT_NE(statisticsIn(zipMap.out), "");
    EXPECT_EQ(zipMap.status, 0) << zipMap.err;

    ProgramResult wadList = run({"--list", "FREEDM.WAD"});
    ProgramResult zipList = run({"--list", "freedm.zip"});
    ASSERT_EQ(wadList.status, 0) << wadList.err;
    EXPECT_EQ(zipList.out, wadList.out);
    EXPECT_EQ(zipList.err, "");
    EXPECT_EQ(zipList.status, 0);

    ProgramResult wadExport = run({"--png", "wad", "--svg", "wad", "FREEDM.WAD"}, "");
    ProgramResult zipExport = run({"--png", "zip", "--svg", "zip", "freedm.zip"}, "");
    EXPECT_EQ(zipExport.out, wadExport.out);
    EXPECT_EQ(zipExport.status, 0) << zipExport.err;
    std::vector<std::string> files = listFolder(at("wad"));
    ASSERT_EQ(files.size(), 64u);
    EXPECT_EQ(listFolder(at("zip")), files);
    for (const std::string& file : files) {
        EXPECT_TRUE(readFileBytes(at("zip/" + file)) == readFileBytes(at("wad/" + file))) << file;
    }
}

// A map of an archive, and the WAD of the folder (outside the archive) that gives the same alone.
struct MapFrom {
    std::string name;
    std::string wad; // empty: the archive holds no such map
};

struct ArchiveCase {
    const char* what;
    std::string archive;
    std::function<bool(ArchiveFolder&, const std::string&)> make; // makes the archive
    std::string menu;                                             // its text, from the first line
    std::vector<MapFrom> maps;
};

void PrintTo(const ArchiveCase& c, std::ostream* out) {
    *out << c.what;
}

class ArchiveMaps : public ArchiveViewer, public testing::WithParamInterface<ArchiveCase> {};

// The rows of a --list table by the map each names.
std::map<std::string, std::string> listRows(const std::string& table) {
    std::map<std::string, std::string> rows;
    std::vector<std::string> lines = splitLines(table);
    for (size_t i = 1; i < lines.size(); ++i) {
        rows[lines[i].substr(0, lines[i].find('\t'))] = lines[i];
    }
    return rows;
}

// Each map in the menu, by --map and in the export as the WAD that holds it gives it alone.
TEST_P(ArchiveMaps, AreThoseOfTheWadHoldingThem) {
    const ArchiveCase& c = GetParam();
    ASSERT_TRUE(c.make(folder, c.archive)) << folder.error;
    ProgramResult menu = run({c.archive}, "0\n");
    EXPECT_EQ(menu.out, c.menu);
    EXPECT_EQ(menu.err, "");
    EXPECT_EQ(menu.status, 0);
    for (const MapFrom& map : c.maps) {
        SCOPED_TRACE(map.name);
        ProgramResult byName = run({"--map", map.name, c.archive});
        if (map.wad.empty()) {
            EXPECT_EQ(byName.err, "No map " + map.name + " in " + c.archive + "\n");
            EXPECT_EQ(byName.status, 1);
            continue;
        }
        ProgramResult alone = run({"--map", map.name, map.wad});
        ASSERT_EQ(alone.status, 0) << alone.err;
        EXPECT_EQ(byName.out, alone.out);
        EXPECT_EQ(byName.status, 0) << byName.err;

        const std::string input = menuChoice(map.name) + "\n\n\n0\n";
        std::vector<std::string> chosen = menuPasses(run({c.archive}, input).out);
        std::vector<std::string> chosenAlone = menuPasses(run({map.wad}, input).out);
        ASSERT_EQ(chosen.size(), 3u);
        ASSERT_EQ(chosenAlone.size(), 3u);
        EXPECT_EQ(afterMenu(chosen[1]), afterMenu(chosenAlone[1]));
        EXPECT_NE(statisticsIn(chosen[1]), "");
    }
    ProgramResult listed = run({"--list", c.archive});
    EXPECT_EQ(listed.err, "");
    EXPECT_EQ(listed.status, 0);
    std::map<std::string, std::string> rows = listRows(listed.out);
    for (const MapFrom& map : c.maps) {
        SCOPED_TRACE("--list " + map.name);
        EXPECT_EQ(rows.count(map.name), map.wad.empty() ? 0u : 1u);
        if (!map.wad.empty()) {
            EXPECT_EQ(rows[map.name], listRows(run({"--list", map.wad}).out)[map.name]);
        }
    }
    ProgramResult exported = run({"--png", "out", c.archive});
    EXPECT_EQ(exported.status, 0) << exported.err;
    for (const MapFrom& map : c.maps) {
        std::string png = at("out/" + map.name + ".png");
        EXPECT_EQ(std::filesystem::exists(png), !map.wad.empty()) << png;
        if (!map.wad.empty()) {
            ASSERT_EQ(run({"--png", "alone", map.wad}).status, 0);
            EXPECT_TRUE(readFileBytes(png) == readFileBytes(at("alone/" + map.name + ".png")))
                << map.name;
            std::filesystem::remove_all(at("alone"));
        }
    }
}

// MAP01 the square with one player, MAP07 Doom II's things; b.wad's MAP07 and MAP03 the square.
Bytes firstWad() {
    return WadWriter()
        .map("MAP01", onePlayer(), squareLinedefs(), squareVertexes())
        .map("MAP07", doom2Things(), squareLinedefs(), squareVertexes())
        .bytes();
}

const std::string udmfText = "namespace = \"zdoom\";\n"
                             "vertex { x = 0.0; y = 0.0; }\nvertex { x = 64.5; y = 32.0; }\n"
                             "vertex { x = 0.0; y = 96.0; }\n"
                             "linedef { v1 = 0; v2 = 1; }\nlinedef { v1 = 1; v2 = 2; }\n"
                             "thing { x = 10; y = 10; type = 3004; skill1 = true; }\n"
                             "thing { x = 20; y = 20; type = 1; skill4 = true; }\n";

const ArchiveCase archiveCases[] = {
    {"zip whose WAD sits in a folder",
     "levels.zip",
     [](ArchiveFolder& f, const std::string& archive) {
         f.put("levels/episode.wad", squareMaps({"E1M1", "E2M3"}));
         f.putText("levels/readme.txt", "two maps\n");
         return f.zip(archive, {"levels/", "levels/readme.txt", "levels/episode.wad"});
     },
     expectedMenu("levels.zip", {"E1M1", "E2M3"}),
     {{"E1M1", "levels/episode.wad"}, {"E2M3", "levels/episode.wad"}, {"E3M1", ""}}},
    {"two WADs, the first of a name used",
     "pair.zip",
     [](ArchiveFolder& f, const std::string& archive) {
         f.put("a.wad", firstWad());
         f.put("b.wad", squareMaps({"MAP07", "MAP03"}));
         return f.zip(archive, {"a.wad", "b.wad"});
     },
     expectedMapNumberMenu("pair.zip", {1, 3, 7}),
     {{"MAP01", "a.wad"}, {"MAP07", "a.wad"}, {"MAP03", "b.wad"}, {"MAP02", ""}}},
    {"lumps never taken from the next WAD",
     "split.zip",
     [](ArchiveFolder& f, const std::string& archive) {
         // E1M1 lacks the lumps after VERTEXES, which the search would find in b.wad's E1M2.
         f.put("a.wad", WadWriter()
                            .lump("E1M1")
                            .lump("THINGS", onePlayer())
                            .lump("LINEDEFS", squareLinedefs())
                            .lump("VERTEXES", squareVertexes())
                            .bytes());
         f.put("b.wad", squareMaps({"E1M2"}));
         return f.zip(archive, {"a.wad", "b.wad"});
     },
     expectedMenu("split.zip", {"E1M1", "E1M2"}),
     {{"E1M1", "a.wad"}, {"E1M2", "b.wad"}}},
    {"pk3 whose maps are named by their files",
     "mod.pk3",
     [](ArchiveFolder& f, const std::string& archive) {
         f.put("maps/MAP05.wad", squareMaps({"MAP01"}));
         f.put("maps/map02.wad", WadWriter().textMap("MAP01", udmfText).bytes());
         f.put("MAP05.wad", squareMaps({"MAP05"}));
         f.put("MAP02.wad", WadWriter().textMap("MAP02", udmfText).bytes());
         f.putText("mapinfo.txt", "map MAP05 \"Five\"\n");
         return f.zip(archive, {"mapinfo.txt", "maps/", "maps/MAP05.wad", "maps/map02.wad"});
     },
     expectedMapNumberMenu("mod.pk3", {2, 5}),
     {{"MAP05", "MAP05.wad"}, {"MAP02", "MAP02.wad"}, {"MAP01", ""}}},
    {"pk3 with an episode map named by its file",
     "episode.pk3",
     [](ArchiveFolder& f, const std::string& archive) {
         f.put("maps/E1M2.wad", squareMaps({"MAP01"}));
         f.put("E1M2.wad", squareMaps({"E1M2"}));
         return f.zip(archive, {"maps/E1M2.wad"});
     },
     expectedMenu("episode.pk3", {"E1M2"}),
     {{"E1M2", "E1M2.wad"}}},
    {"7z of two WADs",
     "pair.7z",
     [](ArchiveFolder& f, const std::string& archive) {
         f.put("one.wad", squareMaps({"E1M1"}));
         f.put("sub/two.wad", squareMaps({"E1M1", "E1M9"}));
         return f.sevenZip(archive, {"one.wad", "sub/two.wad"});
     },
     expectedMenu("pair.7z", {"E1M1", "E1M9"}),
     {{"E1M1", "one.wad"}, {"E1M9", "sub/two.wad"}}},
    {"zip named as a WAD",
     "pack.wad",
     [](ArchiveFolder& f, const std::string& archive) {
         f.put("inner.wad", squareMaps({"MAP02"}));
         return f.zip("pack.zip", {"inner.wad"}) &&
                std::filesystem::copy_file(f.path() + "/pack.zip", f.path() + "/" + archive);
     },
     expectedMapNumberMenu("pack.wad", {2}),
     {{"MAP02", "inner.wad"}}},
    {"WAD named as a zip",
     "plain.zip",
     [](ArchiveFolder& f, const std::string& archive) {
         f.put(archive, squareMaps({"MAP04"}));
         f.put("plain.wad", squareMaps({"MAP04"}));
         return true;
     },
     expectedMapNumberMenu("plain.zip", {4}),
     {{"MAP04", "plain.wad"}}},
};

INSTANTIATE_TEST_SUITE_P(Archives, ArchiveMaps, testing::ValuesIn(archiveCases),
                         [](const auto& test) { return caseName(test.param.what); });

struct DamageCase {
    const char* what;
    std::function<bool(ArchiveFolder&)> make; // makes bad.zip
    std::string err;                          // exact, or its start where it ends in a space
};

void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.what;
}

bool zipAndChange(ArchiveFolder& f, const std::function<void(Bytes&)>& change) {
    return zipAndChange(f, "bad.zip", "a.wad", variedWad(200000), change);
}

class DamagedArchiveRun : public ArchiveViewer, public testing::WithParamInterface<DamageCase> {};

// The menu, --map, the export and --list each say what is wrong, write nothing and end with 1.
TEST_P(DamagedArchiveRun, IsNamedInEveryForm) {
    const DamageCase& c = GetParam();
    ASSERT_TRUE(c.make(folder)) << folder.error;
    const std::vector<std::vector<std::string>> forms = {
        {"bad.zip"},
        {"--map", "MAP01", "bad.zip"},
        {"--png", "out", "--svg", "out", "bad.zip"},
        {"--list", "bad.zip"}};
    for (const std::vector<std::string>& args : forms) {
        SCOPED_TRACE(args.front());
        ProgramResult result = run(args, "1\n\n\n0\n");
        bool endsInWords = c.err.back() == ' ';
        if (endsInWords) {
            EXPECT_EQ(result.err.rfind(c.err, 0), 0u) << result.err;
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        } else {
            EXPECT_EQ(result.err, c.err);
        }
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.status, 1);
        EXPECT_FALSE(std::filesystem::exists(at("out")));
    }
}

const DamageCase damageCases[] = {
    {"cut short",
     [](ArchiveFolder& f) { return zipAndChange(f, [](Bytes& z) { z.resize(z.size() / 2); }); },
     "Can't read bad.zip: "},
    {"flipped byte in the compressed data",
     [](ArchiveFolder& f) { return zipAndChange(f, flipMiddleByte); }, "Can't read bad.zip: "},
    {"member inflating past its stated size",
     [](ArchiveFolder& f) {
         return zipAndChange(f, [](Bytes& z) { setFirstMemberStatedSize(z, 1000); });
     },
     "Leaving out a.wad in bad.zip: larger than its stated size\nNo WAD in bad.zip\n"},
    {"text file only",
     [](ArchiveFolder& f) {
         f.putText("readme.txt", "no maps here\n");
         return f.zip("bad.zip", {"readme.txt"});
     },
     "No WAD in bad.zip\n"},
};

INSTANTIATE_TEST_SUITE_P(Faults, DamagedArchiveRun, testing::ValuesIn(damageCases),
                         [](const auto& test) { return caseName(test.param.what); });

// An encrypted member is named and passed over; the maps of the others are shown as ever.
TEST_F(ArchiveViewer, EncryptedMemberLeftOutTheOthersShown) {
    folder.put("secret.wad", squareMaps({"MAP01"}));
    folder.put("open.wad", squareMaps({"MAP02"}));
    ASSERT_TRUE(folder.zip("mixed.zip", {"secret.wad"}, {"-e", "-P", "password"}) &&
                folder.zip("mixed.zip", {"open.wad"}))
        << folder.error;
    const std::string leftOut = "Leaving out secret.wad in mixed.zip: encrypted\n";
    ProgramResult menu = run({"mixed.zip"}, "2\n\n\n0\n");
    EXPECT_EQ(passOutcomes(menu.out), (std::vector<std::string>{"view MAP02", ""}));
    EXPECT_EQ(menu.err, leftOut);
    EXPECT_EQ(menu.status, 0);
    ProgramResult secret = run({"--map", "MAP01", "mixed.zip"});
    EXPECT_EQ(secret.err, leftOut + "No map MAP01 in mixed.zip\n");
    EXPECT_EQ(secret.status, 1);
    ProgramResult exported = run({"--png", "out", "mixed.zip"});
    EXPECT_EQ(exported.err, leftOut);
    EXPECT_EQ(exported.status, 0);
    EXPECT_EQ(listFolder(at("out")), (std::vector<std::string>{"MAP02.png"}));
    ProgramResult listed = run({"--list", "mixed.zip"});
    EXPECT_EQ(listed.err, leftOut);
    EXPECT_EQ(listed.status, 0);
    std::map<std::string, std::string> rows = listRows(listed.out);
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.count("MAP02"), 1u);
}

// --list takes the text maps of other names as well, a maps/ member's under its file's name, the
// first WAD holding a name giving its row; a binary map of such a name is no map of the listing.
TEST_F(ArchiveViewer, ListNamesTextMapsOfEveryWad) {
    const std::string oneThing = "namespace = \"zdoom\";\nthing { x = 1; y = 2; type = 1; }\n";
    folder.put("maps/ARENA.wad", WadWriter().textMap("MAP01", udmfText).bytes());
    folder.put("maps/ROOM.wad", squareMaps({"MAP01"}));
    folder.put("other.wad",
               WadWriter().textMap("ARENA", oneThing).textMap("DUEL", oneThing).bytes());
    ASSERT_TRUE(folder.zip("arenas.pk3", {"maps/ARENA.wad", "maps/ROOM.wad", "other.wad"}))
        << folder.error;
    folder.put("arena.wad", WadWriter().textMap("ARENA", udmfText).bytes());
    ProgramResult listed = run({"--list", "arenas.pk3"});
    EXPECT_EQ(listed.err, "");
    EXPECT_EQ(listed.status, 0);
    std::vector<std::string> lines = splitLines(listed.out);
    ASSERT_EQ(lines.size(), 3u) << listed.out;
    EXPECT_EQ(lines[1], listRows(run({"--list", "arena.wad"}).out)["ARENA"]);
    EXPECT_EQ(lines[2].rfind("DUEL\tUDMF\t0\t0\t0\t1\t", 0), 0u) << lines[2];
}

} // namespace

// A map of a later WAD is titled by that WAD's own lumps, in the export as in --list.
TEST_F(ArchiveViewer, AMapIsTitledByItsOwnWad) {
    const std::string umapinfo = "MAP MAP02 { levelname = \"Second Hall\" }\n";
    folder.put("a.wad", WadWriter().map("MAP01", onePlayer(), squareLinedefs(), squareVertexes()));
    folder.put("b.wad", WadWriter()
                            .lump("UMAPINFO", Bytes(umapinfo.begin(), umapinfo.end()))
                            .map("MAP02", onePlayer(), squareLinedefs(), squareVertexes()));
    ASSERT_TRUE(folder.zip("two.zip", {"a.wad", "b.wad"})) << folder.error;

    ProgramResult exported = run({"--svg", "out", "two.zip"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    Bytes second = readFileBytes(at("out/MAP02.svg"));
    Bytes first = readFileBytes(at("out/MAP01.svg"));
    std::string svg(second.begin(), second.end());
    EXPECT_NE(svg.find("<title>MAP02: Second Hall</title>"), std::string::npos) << svg;
    EXPECT_EQ(std::string(first.begin(), first.end()).find("<title>"), std::string::npos);

    ProgramResult listed = run({"--list", "two.zip"});
    EXPECT_NE(listed.out.find("\tMAP02: Second Hall\n"), std::string::npos) << listed.out;
}
