// The built launcher end to end, with a stand-in game that records what it was given.

#include "map_copy.h"
#include "run_program.h"
#include "temp_dir.h"
#include "wad_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string foundE2M5 = "Found Episode 2 Mission 5, warping to the rigth place . . .\n";
const std::string foundMap07 = "Found Map 07, warping to the rigth place . . .\n";
const std::string freedoom2 = "/usr/share/games/doom/freedoom2.wad";

std::string readText(const std::string& path) {
    Bytes bytes = readFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

void writeText(const std::string& path, const std::string& text) {
    writeFileBytes(path, Bytes(text.begin(), text.end()));
}

class Launcher : public testing::Test {
  protected:
    TempDir work;   // the launcher's working folder, holding the WAD files
    TempDir onPath; // the first folder of PATH
    TempDir record; // what the stand-in game saw
    TempDir data;   // DOOMWADDIR, holding the main data the game is given
    std::string mainData = data.file("doom.wad");

    static constexpr const char* readsInput = "cat > '%R/input'\necho game running\nexit 0\n";

    void SetUp() override {
        installGame(onPath.path(), "path");
        writeFileBytes(mainData, {});
    }

    // A stand-in game: records which one ran and its arguments one per line, then runs body
    // (%R in it names the record folder).
    void installGame(const std::string& folder, const std::string& label,
                     std::string body = readsInput, const std::string& program = "doom") {
        for (size_t at; (at = body.find("%R")) != std::string::npos;) {
            body.replace(at, 2, record.path());
        }
        std::string script = "#!/bin/sh\necho " + label + " > '" + record.file("which") + "'\n";
        script +=
            "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record.file("args") + "'\n";
        script += body;
        writeText(folder + "/" + program, script);
        std::filesystem::permissions(folder + "/" + program, std::filesystem::perms(0755));
    }

    void writeWad(const std::string& name, const WadWriter& wad) {
        ASSERT_TRUE(wad.write(work.file(name)));
    }

    std::string standardPath() const { return onPath.path() + ":/usr/bin:/bin"; }

    RunOptions options(const std::string& path) const {
        RunOptions run;
        run.workingDirectory = work.path();
        run.closedInput = true;
        run.env["PATH"] = path;
        run.env["LC_ALL"] = "C";
        run.env["DOOMWADDIR"] = data.path();
        run.env["DOOMWADPATH"] = std::nullopt;
        return run;
    }

    // Runs the launcher, by default with the stand-in first on PATH, after forgetting the last
    // game.
    ProgramResult launch(const std::vector<std::string>& args, const RunOptions& run) {
        for (const std::string& name : listFolder(record.path())) {
            std::filesystem::remove(record.file(name));
        }
        return runProgram(builtProgram("lvljump"), args, run);
    }
    ProgramResult launch(const std::vector<std::string>& args) {
        return launch(args, options(standardPath()));
    }

    bool gameRan() const { return std::filesystem::exists(record.file("which")); }
    std::string whichGame() const { return readText(record.file("which")); }
    std::vector<std::string> gameArguments() const {
        std::istringstream lines(readText(record.file("args")));
        std::vector<std::string> args;
        for (std::string line; std::getline(lines, line);) {
            args.push_back(line);
        }
        return args;
    }
    std::string gameInput() const { return readText(record.file("input")); }

    // The options the command text names, then the main data.
    std::vector<std::string> gameLine(const std::string& wad, const std::string& episode,
                                      const std::string& mission, const std::string& skill,
                                      const std::string& iwad = "") const {
        return {"-file", wad,     "-warp",
                episode, mission, "-skill",
                skill,   "-iwad", iwad.empty() ? mainData : iwad};
    }
    // The same for a map number: one warp word.
    static std::vector<std::string> mapNumberLine(const std::string& wad, const std::string& map,
                                                  const std::string& skill,
                                                  const std::string& iwad) {
        return {"-file", wad, "-warp", map, "-skill", skill, "-iwad", iwad};
    }
};

WadWriter e2m5Wad() {
    return WadWriter().lump("PLAYPAL", Bytes(8, 0)).map("E2M5", {}, {}, {}).lump("E3M1");
}

WadWriter map07Wad() {
    return WadWriter()
        .lump("PLAYPAL", Bytes(8, 0))
        .map("MAP07", {}, {}, {})
        .map("MAP01", {}, {}, {});
}

} // namespace

TEST_F(Launcher, StartsTheGameOnTheFirstMapWithTheChosenSkill) {
    writeWad("MYLEVEL.WAD", e2m5Wad());
    ProgramResult run = launch({"-4", "MYLEVEL.WAD"});
    EXPECT_EQ(run.out, foundE2M5 + "game running\n") << "the found line comes before the game's";
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(whichGame(), "path\n");
    EXPECT_EQ(gameArguments(), gameLine("MYLEVEL.WAD", "2", "5", "4"));
    EXPECT_EQ(gameInput(), "KRVX\n");

    run = launch({"MYLEVEL.WAD"});
    EXPECT_EQ(run.out, foundE2M5 + "game running\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(gameArguments(), gameLine("MYLEVEL.WAD", "2", "5", "3"));
}

TEST_F(Launcher, SkillOptionJudgedByItsFirstTwoCharacters) {
    writeWad("MYLEVEL.WAD", e2m5Wad());
    struct Case {
        const char* option;
        const char* skill;
    } cases[] = {{"-1", "1"}, {"-5", "5"}, {"-5xyz", "5"}, {"5", "3"},   {"/5", "3"},
                 {"-0", "3"}, {"-6", "3"}, {"-", "3"},     {"--5", "3"}, {"", "3"}};
    for (const Case& c : cases) {
        ProgramResult run = launch({c.option, "MYLEVEL.WAD"});
        EXPECT_EQ(run.out, foundE2M5 + "game running\n") << c.option;
        EXPECT_EQ(run.status, 0) << c.option;
        EXPECT_EQ(gameArguments(), gameLine("MYLEVEL.WAD", "2", "5", c.skill)) << c.option;
    }
}

TEST_F(Launcher, FirstMarkerInDirectoryOrderWinsAsItStands) {
    struct Case {
        const char* what;
        WadWriter wad;
        const char* episode;
        const char* mission;
    } cases[] = {
        {"E2M3 before E1M1", WadWriter().map("E2M3", {}, {}, {}).map("E1M1", {}, {}, {}), "2", "3"},
        {"letters", WadWriter().lump("EXMY").map("E1M1", {}, {}, {}), "X", "Y"},
        {"lower case is no marker", WadWriter().lump("e1m1").lump("E3M7"), "3", "7"},
        {"longer name", WadWriter().lump("E4M2ABCD"), "4", "2"},
        {"directory first", WadWriter().lump("THINGS", Bytes(10, 0)).lump("E1M9").directoryFirst(),
         "1", "9"},
        {"shell characters", WadWriter().lump("E;M&"), ";", "&"},
    };
    for (const Case& c : cases) {
        writeWad("t.wad", c.wad);
        ProgramResult run = launch({"t.wad"});
        EXPECT_EQ(run.out, std::string("Found Episode ") + c.episode + " Mission " + c.mission +
                               ", warping to the rigth place . . .\ngame running\n")
            << c.what;
        EXPECT_EQ(run.status, 0) << c.what;
        EXPECT_EQ(gameArguments(), gameLine("t.wad", c.episode, c.mission, "3")) << c.what;
    }
    EXPECT_EQ(listFolder(work.path()), std::vector<std::string>{"t.wad"});
}

TEST_F(Launcher, WithoutAnExMyMarkerTheFirstMapNumberIsTheMap) {
    // Doom II's main data beside the episode games' doom.wad, and its own before the free one.
    writeFileBytes(data.file("freedoom2.wad"), {});
    writeFileBytes(data.file("doom2.wad"), {});
    const std::string doom2 = data.file("doom2.wad");
    struct Case {
        const char* what;
        WadWriter wad;
        std::vector<std::string> args; // the game's
        std::string found;
        size_t cut = 0; // bytes cut from the end of the file
    } cases[] = {
        {"MAP07 before MAP01", map07Wad(), mapNumberLine("t.wad", "07", "3", doom2), "Map 07"},
        {"MAP99", WadWriter().lump("MAP99"), mapNumberLine("t.wad", "99", "3", doom2), "Map 99"},
        {"non-markers first",
         WadWriter().lump("MAP00").lump("MAP011").lump("map03").lump("MAP05").lump("MAP04"),
         mapNumberLine("t.wad", "05", "3", doom2), "Map 05"},
        {"padding after the NUL", WadWriter().lump(std::string("MAP12\0XY", 8)),
         mapNumberLine("t.wad", "12", "3", doom2), "Map 12"},
        {"directory first", WadWriter().lump("THINGS", Bytes(10, 0)).lump("MAP03").directoryFirst(),
         mapNumberLine("t.wad", "03", "3", doom2), "Map 03"},
        {"header says IWAD", map07Wad().identification("IWAD"),
         mapNumberLine("t.wad", "07", "3", "t.wad"), "Map 07"},
        {"ExMy after MAP01 wins", WadWriter().map("MAP01", {}, {}, {}).map("E2M5", {}, {}, {}),
         gameLine("t.wad", "2", "5", "3"), "Episode 2 Mission 5"},
        {"ExMy of letters wins too", WadWriter().lump("MAP01").lump("EXMY"),
         gameLine("t.wad", "X", "Y", "3"), "Episode X Mission Y"},
        {"directory cut short after MAP02", WadWriter().lump("MAP02").lump("E1M1"),
         mapNumberLine("t.wad", "02", "3", doom2), "Map 02", 1},
    };
    for (const Case& c : cases) {
        Bytes bytes = c.wad.bytes();
        bytes.resize(bytes.size() - c.cut);
        writeFileBytes(work.file("t.wad"), bytes);
        ProgramResult run = launch({"t.wad"});
        EXPECT_EQ(run.out,
                  "Found " + c.found + ", warping to the rigth place . . .\ngame running\n")
            << c.what;
        EXPECT_EQ(run.status, 0) << c.what;
        EXPECT_EQ(gameArguments(), c.args) << c.what;
    }
}

// Freedoom's Phase 2 through the stand-in game: a PWAD of its MAP07 gets the installed file as
// main data from the system folder, and the file itself is its own.
TEST_F(Launcher, FreedoomPhaseTwoAndAMapCutFromIt) {
    if (access(freedoom2.c_str(), R_OK) != 0) {
        GTEST_SKIP() << "no " << freedoom2 << " (Debian's freedoom package installs it)";
    }
    WadWriter mapOnly;
    ASSERT_TRUE(copyMap(freedoom2, "MAP07", doomMapLumps, mapOnly) &&
                mapOnly.write(work.file("MAP07.WAD")));
    RunOptions system = options(standardPath());
    system.env["DOOMWADDIR"] = std::nullopt;
    system.env["HOME"] = std::nullopt;
    ProgramResult run = launch({"-4", "MAP07.WAD"}, system);
    EXPECT_EQ(run.out, foundMap07 + "game running\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(gameArguments(), mapNumberLine("MAP07.WAD", "07", "4", freedoom2));

    run = launch({freedoom2}, system);
    EXPECT_EQ(run.out, "Found Map 01, warping to the rigth place . . .\ngame running\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(gameArguments(), mapNumberLine(freedoom2, "01", "3", freedoom2));
}

TEST_F(Launcher, FailuresEndWithTheirMessageAndStatusOne) {
    writeWad("MYLEVEL.WAD", e2m5Wad());
    writeFileBytes(work.file("short.wad"), {'P', 'W', 'A', 'D', 1, 0, 0, 0, 12, 0, 0});
    writeWad("lower.wad", e2m5Wad().identification("pwad"));
    writeWad("other.wad", e2m5Wad().identification("ZWAD"));
    // Neither an ExMy marker nor exactly MAP and two digits 01 to 99 ended by a NUL.
    writeWad("nomap.wad", WadWriter()
                              .lump("e1m1")
                              .lump("THINGS")
                              .lump("map01")
                              .lump("MAP00")
                              .lump("MAP1")
                              .lump("MAP011")
                              .lump("MAP01X")
                              .lump("MAP1A")
                              .lump("MAPA1")
                              .lump("MAQ01")
                              .lump(" MAP01"));
    writeWad("count0.wad", e2m5Wad().lumpCount(0));
    writeWad("negative.wad", e2m5Wad().lumpCount(-3));
    writeWad("counted.wad", WadWriter().lump("THINGS").lump("E1M1").lumpCount(1));
    writeWad("faraway.wad", e2m5Wad().directoryOffset(1 << 20));
    Bytes cut = WadWriter().lump("THINGS").lump("E1M1").bytes();
    cut.resize(cut.size() - 1); // the marker's entry is one byte short
    writeFileBytes(work.file("cut.wad"), cut);

    const std::string usage = "usage: LVLJUMP [-1|2|3|4|5] <file.wad>\n";
    const std::string notWad = "This is not a .WAD file, exiting\n";
    auto noMap = [](const std::string& name) {
        return "Cant find any map in this file! (" + name + ")\n";
    };
    struct Case {
        std::vector<std::string> args;
        std::string out;
        std::string err;
    } cases[] = {
        {{}, "", usage},
        {{"-2", "MYLEVEL.WAD", "extra"}, "", usage},
        {{"-2", "MISSING.WAD"}, "", "Can't open MISSING.WAD, exiting\n"},
        {{"MYLEVEL.WAD", "-3"}, "", "Can't open -3, exiting\n"},
        {{"short.wad"}, notWad, ""},
        {{"-1", "lower.wad"}, notWad, ""},
        {{"other.wad"}, notWad, ""},
        {{"-5", "nomap.wad"}, noMap("nomap.wad"), ""},
        {{"count0.wad"}, noMap("count0.wad"), ""},
        {{"negative.wad"}, noMap("negative.wad"), ""},
        {{"counted.wad"}, noMap("counted.wad"), ""},
        {{"faraway.wad"}, noMap("faraway.wad"), ""},
        {{"cut.wad"}, noMap("cut.wad"), ""},
    };
    for (const Case& c : cases) {
        std::string what = c.args.empty() ? "no arguments" : c.args.back();
        ProgramResult run = launch(c.args);
        EXPECT_EQ(run.out, c.out) << what;
        EXPECT_EQ(run.err, c.err) << what;
        EXPECT_EQ(run.status, 1) << what;
        EXPECT_FALSE(gameRan()) << what;
    }
}

TEST_F(Launcher, CommandLineOverTheLimitIsRefusedSilently) {
    // 42 fixed characters and the name for an episode map, 41 for a map number ("-warp 07"): 79
    // and 80 make the longest lines that are started.
    writeFileBytes(data.file("doom2.wad"), {});
    struct Case {
        size_t nameLength;
        bool mapNumber;
        bool started;
    } cases[] = {{79, false, true},   {80, false, false}, {87, false, false}, {88, false, false},
                 {200, false, false}, {80, true, true},   {81, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nameLength) + (c.mapNumber ? " MAP07" : " E2M5"));
        std::string name = std::string(c.nameLength - 4, 'a') + ".wad";
        writeWad(name, c.mapNumber ? map07Wad() : e2m5Wad());
        const std::string& found = c.mapNumber ? foundMap07 : foundE2M5;
        ProgramResult run = launch({"-2", name});
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(gameRan(), c.started);
        if (c.started) {
            EXPECT_EQ(run.out, found + "game running\n");
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(gameArguments(), c.mapNumber
                                           ? mapNumberLine(name, "07", "2", data.file("doom2.wad"))
                                           : gameLine(name, "2", "5", "2"));
        } else {
            EXPECT_EQ(run.out, found);
            EXPECT_EQ(run.status, 255);
        }
    }
}

TEST_F(Launcher, WadNameReachesTheGameAsOneArgumentAndRunsNothing) {
    const std::string name =
        "my level; touch INJECTED 'q' \"d\" $(touch SUBST) `touch TICK` |x&.wad";
    writeWad(name, e2m5Wad());
    ProgramResult run = launch({"-3", name});
    EXPECT_EQ(run.out, foundE2M5 + "game running\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(gameArguments(), gameLine(name, "2", "5", "3"));
    EXPECT_EQ(listFolder(work.path()), std::vector<std::string>{name});
}

// A name the game would take for an option is given as the same file in the current folder;
// the limit is measured on the line with it so. Every other name goes as typed.
TEST_F(Launcher, WadNameBeginningWithADashReachesTheGameAsAFile) {
    std::filesystem::create_directory(work.file("sub"));
    // 42 fixed characters, "./" and the name: 77 is the longest started.
    auto dashed = [](size_t length) { return "-" + std::string(length - 5, 'a') + ".wad"; };
    struct Case {
        std::vector<std::string> args;
        WadWriter wad;
        std::string given; // the WAD's word in the game's arguments; empty: not started
        std::string iwad;  // empty: the main data found
    } cases[] = {
        {{"-file.wad"}, e2m5Wad(), "./-file.wad", ""},
        {{"-4", "-file.wad"}, e2m5Wad(), "./-file.wad", ""},
        {{"-iwad"}, e2m5Wad(), "./-iwad", ""},
        {{"-iwad"}, e2m5Wad().identification("IWAD"), "./-iwad", "./-iwad"},
        {{"-"}, e2m5Wad(), "./-", ""},
        {{"./-x.wad"}, e2m5Wad(), "./-x.wad", ""},
        {{"sub/-x.wad"}, e2m5Wad(), "sub/-x.wad", ""},
        {{dashed(77)}, e2m5Wad(), "./" + dashed(77), ""},
        {{dashed(78)}, e2m5Wad(), "", ""},
        {{dashed(78).substr(1)}, e2m5Wad(), dashed(78).substr(1), ""},
    };
    for (const Case& c : cases) {
        const std::string& name = c.args.back();
        SCOPED_TRACE(name);
        writeWad(name, c.wad);
        ProgramResult run = launch(c.args);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(gameRan(), !c.given.empty());
        if (c.given.empty()) {
            EXPECT_EQ(run.out, foundE2M5);
            EXPECT_EQ(run.status, 255);
            continue;
        }
        EXPECT_EQ(run.out, foundE2M5 + "game running\n");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(gameArguments(),
                  gameLine(c.given, "2", "5", c.args.size() == 2 ? "4" : "3", c.iwad));
    }
}

// A first map not every game plays is named before the game starts; a Hexen-format one goes to
// dsda-doom where it is found as doom is, never from the current folder alone.
TEST_F(Launcher, MapsNotEveryGamePlays) {
    TempDir otherGame;
    installGame(otherGame.path(), "dsda", readsInput, "dsda-doom");
    installGame(work.path(), "here", readsInput, "dsda-doom");
    writeFileBytes(data.file("doom2.wad"), {});
    const std::string withDsda = onPath.path() + ":" + otherGame.path() + ":/usr/bin:/bin";
    const std::string hexenE2M5 = "E2M5 is a Hexen-format map; not every game plays it\n";
    const std::string udmfMap01 = "MAP01 is a UDMF map; not every game plays it\n";
    const std::string dsdaInstead = "Starting dsda-doom in place of doom\n";
    const WadWriter udmf = WadWriter().textMap("MAP01", "namespace = \"doom\";\n");
    struct Case {
        const char* what;
        WadWriter wad;
        std::string path;
        std::string err;
        const char* game; // the label of the game that ran
        bool mapNumber;
    } cases[] = {
        {"Hexen format, dsda-doom found", WadWriter().hexenMap("E2M5", {}, {}, {}), withDsda,
         hexenE2M5 + dsdaInstead, "dsda\n", false},
        {"Hexen format, dsda-doom in the current folder only",
         WadWriter().hexenMap("E2M5", {}, {}, {}), standardPath(), hexenE2M5, "path\n", false},
        {"Hexen format, the current folder named on PATH", WadWriter().hexenMap("E2M5", {}, {}, {}),
         ":" + standardPath(), hexenE2M5 + dsdaInstead, "here\n", false},
        {"UDMF", udmf, withDsda, udmfMap01, "path\n", true},
        {"Doom format", e2m5Wad(), withDsda, "", "path\n", false},
        {"an ExMy map after a UDMF MAP01", WadWriter(udmf).map("E2M5", {}, {}, {}), withDsda, "",
         "path\n", false},
    };
    for (const Case& c : cases) {
        writeWad("t.wad", c.wad);
        ProgramResult run = launch({"t.wad"}, options(c.path));
        EXPECT_EQ(run.err, c.err) << c.what;
        EXPECT_EQ(run.status, 0) << c.what;
        EXPECT_EQ(whichGame(), c.game) << c.what;
        EXPECT_EQ(gameArguments(), c.mapNumber
                                       ? mapNumberLine("t.wad", "01", "3", data.file("doom2.wad"))
                                       : gameLine("t.wad", "2", "5", "3"))
            << c.what;
    }
    // The marker's bytes as a terminal is shown them; the line with dsda-doom is measured too.
    writeWad("t.wad", WadWriter().hexenMap("E\x1bM\x9b", {}, {}, {}));
    RunOptions onTerminal = options(withDsda);
    onTerminal.errorOnTerminal = true;
    ProgramResult run = launch({"t.wad"}, onTerminal);
    EXPECT_EQ(run.err, "E?M? is a Hexen-format map; not every game plays it\n" + dsdaInstead);
    const std::string longName = std::string(75 - 4, 'a') + ".wad"; // 122 with dsda-doom
    writeWad(longName, WadWriter().hexenMap("E2M5", {}, {}, {}));
    run = launch({longName}, options(withDsda));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 255);
    EXPECT_FALSE(gameRan());
}

TEST_F(Launcher, EndsWithHowTheGameEnded) {
    writeWad("MYLEVEL.WAD", e2m5Wad());
    struct Case {
        const char* body;
        int status;
    } cases[] = {
        {"exit 0\n", 0},
        {"exit 7\n", 7},
        {"exit 200\n", 200},
        {"exec 0<&-\nsleep 0.2\nexit 3\n", 3}, // never reads its input
        {"kill -TERM $$\n", 128 + 15},
        {"kill -KILL $$\n", 128 + 9},
        {"kill -INT $$\nexit 0\n", 128 + 2},         // the game gets Ctrl-C as usual
        {"kill -INT $PPID\nsleep 0.2\nexit 5\n", 5}, // while the launcher waits on
    };
    for (const Case& c : cases) {
        installGame(onPath.path(), "path", c.body);
        ProgramResult run = launch({"MYLEVEL.WAD"});
        EXPECT_EQ(run.status, c.status) << c.body;
        EXPECT_EQ(run.out, foundE2M5) << c.body;
        EXPECT_EQ(run.err, "") << c.body;
    }
}

TEST_F(Launcher, GameGetsItsInputWhenTheLaunchersOwnIsClosed) {
    writeWad("MYLEVEL.WAD", e2m5Wad());
    ProgramResult run =
        runProgram("/bin/sh", {"-c", "exec \"$0\" MYLEVEL.WAD <&-", builtProgram("lvljump")},
                   options(onPath.path() + ":/usr/bin:/bin"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(gameInput(), "KRVX\n");
}

TEST_F(Launcher, GameAlongPathNeverTheOneLyingInTheCurrentFolder) {
    writeWad("MYLEVEL.WAD", e2m5Wad());
    installGame(work.path(), "here");
    struct Case {
        std::string path;
        const char* game;
    } cases[] = {
        {standardPath(), "path\n"},
        {":" + standardPath(), "here\n"}, // an empty entry names the current folder
        {standardPath() + ":", "path\n"},
    };
    for (const Case& c : cases) {
        ProgramResult run = launch({"MYLEVEL.WAD"}, options(c.path));
        EXPECT_EQ(run.status, 0) << c.path;
        EXPECT_EQ(whichGame(), c.game) << c.path;
        EXPECT_EQ(gameArguments(), gameLine("MYLEVEL.WAD", "2", "5", "3")) << c.path;
    }
}

TEST_F(Launcher, PathEntriesThatCannotRunArePassedOver) {
    writeWad("MYLEVEL.WAD", e2m5Wad());
    std::filesystem::create_directory(work.file("doom"));
    ProgramResult run = launch({"MYLEVEL.WAD"}, options(":" + standardPath()));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(whichGame(), "path\n") << "a folder named doom";

    std::filesystem::remove(work.file("doom"));
    installGame(work.path(), "here");
    std::filesystem::permissions(work.file("doom"), std::filesystem::perms(0644));
    run = launch({"MYLEVEL.WAD"}, options(":" + standardPath()));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(whichGame(), "path\n") << "a doom without execute permission";
}

TEST_F(Launcher, GameThatCannotStartIsNamedOnStandardError) {
    writeWad("MYLEVEL.WAD", e2m5Wad());
    writeText(work.file("doom"), "not a program\n");
    std::filesystem::permissions(work.file("doom"), std::filesystem::perms(0755));
    ProgramResult run = launch({"MYLEVEL.WAD"}, options(":" + standardPath()));
    EXPECT_EQ(run.out, foundE2M5);
    EXPECT_EQ(run.err, "Can't start ./doom: Exec format error\n");
    EXPECT_EQ(run.status, 255);
}

TEST_F(Launcher, MainDataFromTheGamesOwnVariables) {
    writeWad("E2M5.WAD", WadWriter().map("E2M5", {}, {}, {}));
    TempDir pathFirst, pathSecond;
    writeFileBytes(pathSecond.file("doom.wad"), {});
    std::filesystem::remove(mainData);
    struct Case {
        std::vector<std::string> files; // in DOOMWADDIR
        std::string iwad;
    } cases[] = {
        {{"freedoom1.wad", "doom1.wad", "doom.wad"}, data.file("doom.wad")},
        {{"freedoom1.wad", "doom1.wad"}, data.file("doom1.wad")},
        {{"freedoom1.wad", "freedoom2.wad"}, data.file("freedoom1.wad")},
        {{"DOOM.WAD"}, data.file("DOOM.WAD")},
        {{"doom2.wad", "freedoom2.wad"}, pathSecond.file("doom.wad")},
        {{}, pathSecond.file("doom.wad")},
    };
    RunOptions run = options(standardPath());
    run.env["DOOMWADPATH"] = pathFirst.path() + "::" + pathSecond.path();
    for (const Case& c : cases) {
        for (const std::string& name : listFolder(data.path())) {
            std::filesystem::remove(data.file(name));
        }
        for (const std::string& name : c.files) {
            writeFileBytes(data.file(name), {});
        }
        ProgramResult result = launch({"-2", "E2M5.WAD"}, run);
        EXPECT_EQ(result.status, 0) << c.iwad;
        EXPECT_EQ(gameArguments(), gameLine("E2M5.WAD", "2", "5", "2", c.iwad)) << c.iwad;
    }
}

TEST_F(Launcher, WadWhoseHeaderSaysIwadIsItsOwnMainData) {
    writeWad("OWN.WAD", e2m5Wad().identification("IWAD"));
    ProgramResult run = launch({"-4", "OWN.WAD"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(gameArguments(), gameLine("OWN.WAD", "2", "5", "4", "OWN.WAD"));
}

TEST_F(Launcher, TermAndHangupReachTheRunningGame) {
    writeWad("MYLEVEL.WAD", e2m5Wad());
    for (const char* signalName : {"TERM", "HUP"}) {
        // The game asks its launcher to be ended and runs on for a few seconds, or until the
        // signal reaches it.
        installGame(onPath.path(), "path",
                    std::string("trap 'exit 5' ") + signalName + "\nkill -" + signalName +
                        " $PPID\nfor i in 1 2 3 4 5 6 7 8 9 10; do sleep 0.3; done\nexit 9\n");
        ProgramResult run = launch({"MYLEVEL.WAD"});
        EXPECT_FALSE(run.timedOut) << signalName;
        EXPECT_EQ(run.status, 5) << signalName;
        EXPECT_EQ(run.out, foundE2M5) << signalName;
        EXPECT_EQ(run.err, "") << signalName;
    }
}

namespace {

// Runs the launcher in a mount namespace of its own with an empty folder over each of hidden, so
// the machine's installed game and data can be taken away. Empty when namespaces are refused.
std::optional<ProgramResult> launchWithFoldersHidden(const std::vector<std::string>& hidden,
                                                     const std::vector<std::string>& args,
                                                     const RunOptions& run) {
    if (runProgram("/usr/bin/unshare", {"-m", "/bin/true"}).status != 0) {
        return std::nullopt;
    }
    TempDir empty;
    const std::string script = "e=$1; shift\n"
                               "while [ \"$1\" != -- ]; do\n"
                               "  [ ! -d \"$1\" ] || /bin/mount --bind \"$e\" \"$1\" || exit 99\n"
                               "  shift\n"
                               "done\n"
                               "shift; exec \"$@\"\n";
    std::vector<std::string> command = {"-m", "/bin/sh", "-c", script, "sh", empty.path()};
    command.insert(command.end(), hidden.begin(), hidden.end());
    command.push_back("--");
    command.push_back(builtProgram("lvljump"));
    command.insert(command.end(), args.begin(), args.end());
    ProgramResult result = runProgram("/usr/bin/unshare", command, run);
    if (result.status == 99) {
        return std::nullopt;
    }
    return result;
}

const char* const namespaceRefused =
    "unshare -m is refused here (it needs root), so the installed folders cannot be hidden";

} // namespace

TEST_F(Launcher, NoGameToBeFound) {
    writeWad("MYLEVEL.WAD", e2m5Wad());
    TempDir emptyPath;
    std::optional<ProgramResult> run =
        launchWithFoldersHidden({"/usr/games"}, {"MYLEVEL.WAD"}, options(emptyPath.path()));
    if (!run) {
        GTEST_SKIP() << namespaceRefused;
    }
    EXPECT_EQ(run->out, foundE2M5);
    EXPECT_EQ(run->err, "Can't find doom along PATH or in /usr/games\n");
    EXPECT_EQ(run->status, 255);
}

TEST_F(Launcher, NoMainDataToBeFoundAddsNothing) {
    writeWad("MYLEVEL.WAD", e2m5Wad());
    RunOptions bare = options(standardPath());
    bare.env["DOOMWADDIR"] = std::nullopt;
    bare.env["HOME"] = std::nullopt;
    std::optional<ProgramResult> run = launchWithFoldersHidden(
        {"/usr/share/games/doom", "/usr/local/share/games/doom"}, {"-5", "MYLEVEL.WAD"}, bare);
    if (!run) {
        GTEST_SKIP() << namespaceRefused;
    }
    EXPECT_EQ(run->status, 0) << run->err;
    EXPECT_EQ(gameArguments(),
              (std::vector<std::string>{"-file", "MYLEVEL.WAD", "-warp", "2", "5", "-skill", "5"}));
}
