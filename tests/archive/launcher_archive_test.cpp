// The launcher on archives: the WADs it writes out for the game, the game's command line, and
// the private folder gone once the game has ended, however it ended.

#include "archive_maker.h"
#include "case_name.h"
#include "extracted_names.h"
#include "private_folder.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

Bytes e2m5() {
    return WadWriter().lump("PLAYPAL", Bytes(8, 0)).map("E2M5", {}, {}, {}).bytes();
}
Bytes map07() {
    return WadWriter().map("MAP07", {}, {}, {}).map("MAP01", {}, {}, {}).bytes();
}
Bytes iwadMap03() {
    return WadWriter().identification("IWAD").map("MAP03", {}, {}, {}).bytes();
}

std::string readText(const std::string& path) {
    Bytes bytes = readFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

std::string found(const std::string& map) {
    return "Found " + map + ", warping to the rigth place . . .\n";
}

// The stand-in game records its arguments one per line, a copy of each file it is given under
// the runtime folder (numbered in order) and that folder's mode, then runs its body.
std::string standInGame(const std::string& record, const std::string& runtime,
                        const std::string& body) {
    return "#!/bin/sh\n"
           "n=0\n"
           "for a in \"$@\"; do\n"
           "  printf '%s\\n' \"$a\" >> '" +
           record +
           "/args'\n"
           "  case \"$a\" in '" +
           runtime +
           "'/*)\n"
           "    n=$((n+1)); cp \"$a\" '" +
           record +
           "'/wad$n\n"
           "    stat -c %a \"$(dirname \"$a\")\" > '" +
           record +
           "/mode';;\n"
           "  esac\n"
           "done\n" +
           body;
}

// A folder of a short path, so that the command line of a few WADs keeps within its rule.
class ShortFolder {
  public:
    ShortFolder() {
        char made[] = "/tmp/rXXXXXX";
        path_ = mkdtemp(made) != nullptr ? made : "";
    }
    ~ShortFolder() { std::filesystem::remove_all(path_); }
    ShortFolder(const ShortFolder&) = delete;
    ShortFolder& operator=(const ShortFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

std::string withName(std::string text, const std::string& name) {
    for (size_t at; (at = text.find("%s")) != std::string::npos;) {
        text.replace(at, 2, name);
    }
    return text;
}

class ArchiveLauncher : public testing::Test {
  protected:
    ArchiveFolder folder; // the launcher's working folder, where the archives are made
    TempDir onPath;
    TempDir record;
    TempDir data;        // DOOMWADDIR
    ShortFolder runtime; // XDG_RUNTIME_DIR

    void SetUp() override {
        std::string missing = missingArchiveTools();
        if (!missing.empty()) {
            GTEST_SKIP() << missing;
        }
        writeFileBytes(data.file("doom.wad"), {});
        writeFileBytes(data.file("doom2.wad"), {});
        installGame("exit 0\n");
    }

    void installGame(const std::string& body) const {
        std::string script = standInGame(record.path(), runtime.path(), body);
        writeFileBytes(onPath.file("doom"), Bytes(script.begin(), script.end()));
        std::filesystem::permissions(onPath.file("doom"), std::filesystem::perms(0755));
    }

    RunOptions options() const {
        RunOptions run;
        run.workingDirectory = folder.path();
        run.closedInput = true;
        run.env["PATH"] = onPath.path() + ":/usr/bin:/bin";
        run.env["LC_ALL"] = "C";
        run.env["DOOMWADDIR"] = data.path();
        run.env["DOOMWADPATH"] = std::nullopt;
        run.env["XDG_RUNTIME_DIR"] = runtime.path();
        return run;
    }

    ProgramResult launch(const std::vector<std::string>& args, const RunOptions& run) const {
        for (const std::string& name : listFolder(record.path())) {
            std::filesystem::remove(record.file(name));
        }
        return runProgram(builtProgram("lvljump"), args, run);
    }
    ProgramResult launch(const std::vector<std::string>& args) const {
        return launch(args, options());
    }

    bool gameRan() const { return std::filesystem::exists(record.file("args")); }
    std::vector<std::string> gameArguments() const { return readFileLines(record.file("args")); }
    // The WADs the game was given under the runtime folder, as it found them.
    Bytes givenWad(int number) const {
        return readFileBytes(record.file("wad" + std::to_string(number)));
    }
    // The folder the first -file argument lies in.
    std::string givenFolder() const {
        std::vector<std::string> args = gameArguments();
        return args.size() > 1 ? std::filesystem::path(args[1]).parent_path().string() : "";
    }
};

TEST_F(ArchiveLauncher, GivesEveryWadInArchiveOrderAndRemovesThem) {
    folder.putText("readme.txt", "Two levels.\n");
    folder.put("b/one.wad", map07());
    folder.put("two.wad", e2m5());
    ASSERT_TRUE(folder.zip("levels.zip", {"readme.txt", "b/one.wad", "two.wad"})) << folder.error;
    ProgramResult run = launch({"-4", "levels.zip"});
    EXPECT_EQ(run.out, found("Episode 2 Mission 5")) << "an ExMy marker in any WAD wins";
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(gameRan());
    std::string given = givenFolder();
    EXPECT_EQ(std::filesystem::path(given).parent_path(), runtime.path());
    EXPECT_EQ(gameArguments(),
              (std::vector<std::string>{"-file", given + "/one.wad", given + "/two.wad", "-warp",
                                        "2", "5", "-skill", "4", "-iwad", data.file("doom.wad")}));
    EXPECT_EQ(givenWad(1), map07());
    EXPECT_EQ(givenWad(2), e2m5());
    EXPECT_EQ(readText(record.file("mode")), "700\n");
    EXPECT_TRUE(listFolder(runtime.path()).empty()) << "the WADs outlived the game";
}

TEST_F(ArchiveLauncher, AnIwadHoldingTheMapIsTheGamesMainData) {
    folder.put("maps/MAP09.wad", iwadMap03());
    ASSERT_TRUE(folder.sevenZip("game.7z", {"maps/MAP09.wad"})) << folder.error;
    ProgramResult run = launch({"game.7z"});
    EXPECT_EQ(run.out, found("Map 03")) << "the game reads the WAD's own marker";
    EXPECT_EQ(run.status, 0);
    std::string wad = givenFolder() + "/MAP09.wad";
    EXPECT_EQ(gameArguments(),
              (std::vector<std::string>{"-file", wad, "-warp", "03", "-skill", "3", "-iwad", wad}));
    EXPECT_EQ(givenWad(1), iwadMap03());
    EXPECT_TRUE(listFolder(runtime.path()).empty());
}

TEST_F(ArchiveLauncher, SigtermWhileTheGameRunsStillRemovesTheFolder) {
    installGame("kill -TERM $PPID\nexec sleep 30\n");
    folder.put("map.wad", map07());
    ASSERT_TRUE(folder.zip("map.zip", {"map.wad"})) << folder.error;
    ProgramResult run = launch({"map.zip"});
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 128 + SIGTERM) << "the launcher passes on how the game ended";
    EXPECT_EQ(givenWad(1), map07());
    EXPECT_TRUE(listFolder(runtime.path()).empty()) << "the WADs outlived the signal";
}

TEST_F(ArchiveLauncher, FolderGoesWhereTheVariablesSay) {
    TempDir temporary;
    struct Case {
        const char* what;
        std::optional<std::string> runtimeFolder;
        std::string expected; // where the WADs' folder is made
    } cases[] = {
        {"runtime folder", runtime.path(), runtime.path()},
        {"no runtime folder", std::nullopt, temporary.path()},
        {"empty runtime folder", "", temporary.path()},
        {"missing runtime folder", runtime.path() + "/missing", temporary.path()},
    };
    folder.put("map.wad", map07());
    ASSERT_TRUE(folder.zip("map.zip", {"map.wad"})) << folder.error;
    for (const Case& c : cases) {
        RunOptions run = options();
        run.env["XDG_RUNTIME_DIR"] = c.runtimeFolder;
        run.env["TMPDIR"] = temporary.path();
        installGame("exit 0\n");
        ProgramResult result = launch({"map.zip"}, run);
        EXPECT_EQ(result.status, 0) << c.what;
        EXPECT_EQ(std::filesystem::path(givenFolder()).parent_path(), c.expected) << c.what;
        EXPECT_TRUE(listFolder(temporary.path()).empty()) << c.what;
        EXPECT_TRUE(listFolder(runtime.path()).empty()) << c.what;
    }
}

TEST_F(ArchiveLauncher, WadThatCannotBeHeldEndsTheRunWithNothingLeft) {
    Bytes big = WadWriter().map("MAP07", {}, {}, {}).lump("DATA", Bytes(300000, 7)).bytes();
    folder.put("big.wad", big);
    ASSERT_TRUE(folder.zip("x.zip", {"big.wad"})) << folder.error;
    // A file size limit, its signal ignored, makes each write past 64 KiB fail with EFBIG.
    ProgramResult run = runProgram("/bin/sh",
                                   {"-c", "ulimit -f 128 && trap '' XFSZ && exec \"$0\" \"$@\"",
                                    builtProgram("lvljump"), "x.zip"},
                                   options());
    EXPECT_EQ(run.err, "Can't read x.zip: File too large\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(gameRan());
    EXPECT_TRUE(listFolder(runtime.path()).empty());
}

TEST_F(ArchiveLauncher, CommandOverTheLengthRuleRunsNothingAndLeavesNothing) {
    std::string deep = runtime.path() + "/" + std::string(60, 'd');
    std::filesystem::create_directory(deep);
    folder.put("map.wad", map07());
    ASSERT_TRUE(folder.zip("map.zip", {"map.wad"})) << folder.error;
    RunOptions run = options();
    run.env["XDG_RUNTIME_DIR"] = deep;
    ProgramResult result = launch({"map.zip"}, run);
    EXPECT_EQ(result.out, found("Map 07"));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 255);
    EXPECT_FALSE(gameRan());
    EXPECT_TRUE(listFolder(deep).empty());
}

// What the launcher says of an archive it cannot start the game on, or starts it on in part.
struct FaultCase {
    const char* what;
    std::function<bool(ArchiveFolder&)> make; // makes "x.zip"
    std::string out;
    std::string
        err; // %s is the archive's name; a text ending in ": " goes on in the library's words
    int status;
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.what;
}

class ArchiveLauncherFault : public ArchiveLauncher,
                             public testing::WithParamInterface<FaultCase> {};

TEST_P(ArchiveLauncherFault, SaysWhatWentWrong) {
    const FaultCase& c = GetParam();
    ASSERT_TRUE(c.make(folder)) << folder.error;
    ProgramResult run = launch({"x.zip"});
    EXPECT_EQ(run.out, withName(c.out, "x.zip"));
    std::string err = withName(c.err, "x.zip");
    if (err.size() >= 2 && err.compare(err.size() - 2, 2, ": ") == 0) {
        EXPECT_EQ(run.err.rfind(err, 0), 0u) << run.err;
        EXPECT_GT(run.err.size(), err.size() + 1) << run.err;
    } else {
        EXPECT_EQ(run.err, err);
    }
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(gameRan(), c.status == 0);
    EXPECT_TRUE(listFolder(runtime.path()).empty());
}

const FaultCase launcherFaults[] = {
    {"damaged",
     [](ArchiveFolder& f) {
         f.put("map.wad", map07());
         if (!f.zip("x.zip", {"map.wad"})) {
             return false;
         }
         Bytes zip = readFileBytes(f.path() + "/x.zip");
         zip.resize(zip.size() - 30);
         writeFileBytes(f.path() + "/x.zip", zip);
         return true;
     },
     "", "Can't read %s: ", 1},
    {"no WAD",
     [](ArchiveFolder& f) {
         f.putText("readme.wad", "text\n");
         return f.zip("x.zip", {"readme.wad"});
     },
     "", "No WAD in %s\n", 1},
    {"no map",
     [](ArchiveFolder& f) {
         f.put("sounds.wad", WadWriter().lump("DSPISTOL", Bytes(16, 1)));
         return f.zip("x.zip", {"sounds.wad"});
     },
     "Cant find any map in this file! (%s)\n", "", 1},
    {"encrypted member beside a good one",
     [](ArchiveFolder& f) {
         f.put("secret.wad", e2m5());
         f.put("good.wad", map07());
         return f.zip("x.zip", {"secret.wad"}, {"-e", "-P", "pw"}) && f.zip("x.zip", {"good.wad"});
     },
     found("Map 07"), "Leaving out secret.wad in %s: encrypted\n", 0},
};

INSTANTIATE_TEST_SUITE_P(Archives, ArchiveLauncherFault, testing::ValuesIn(launcherFaults),
                         [](const auto& test) { return caseName(test.param.what); });

// In a child: makes the folder, a file in it, tells the parent its path, then takes the signal.
[[noreturn]] void takeSignalWithFolder(int signalNumber, bool ignoredAtStart, int pathWrite) {
    if (ignoredAtStart) {
        signal(signalNumber, SIG_IGN);
    }
    std::string made = makePrivateFolder();
    int file = open((made + "/map.wad").c_str(), O_WRONLY | O_CREAT, 0600);
    ssize_t told = write(pathWrite, made.c_str(), made.size());
    close(pathWrite);
    if (made.empty() || file < 0 || told != static_cast<ssize_t>(made.size())) {
        _exit(2);
    }
    raise(signalNumber);
    _exit(0);
}

TEST(PrivateFolder, SignalsRemoveItBeforeTheyEndTheLauncher) {
    ShortFolder runtime;
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    struct Case {
        int signalNumber;
        bool ignoredAtStart;
    } cases[] = {{SIGTERM, false}, {SIGINT, false}, {SIGHUP, false}, {SIGHUP, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(strsignal(c.signalNumber) + std::string(c.ignoredAtStart ? " ignored" : ""));
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        pid_t child = fork();
        if (child == 0) {
            close(ends[0]);
            takeSignalWithFolder(c.signalNumber, c.ignoredAtStart, ends[1]);
        }
        close(ends[1]);
        char path[4096] = {};
        ssize_t got = read(ends[0], path, sizeof path - 1);
        close(ends[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_GT(got, 0);
        EXPECT_EQ(std::filesystem::path(path).parent_path(), runtime.path());
        if (c.ignoredAtStart) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "an ignored signal ended it";
            EXPECT_TRUE(std::filesystem::exists(std::string(path) + "/map.wad"));
            std::filesystem::remove_all(path);
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signalNumber) << status;
            EXPECT_FALSE(std::filesystem::exists(path)) << "the signal left the folder";
        }
    }
    unsetenv("XDG_RUNTIME_DIR");
}

TEST(ExtractedNames, AreSafeForTheGameAndKeptApart) {
    struct Case {
        std::vector<std::string> members;
        std::vector<std::string> names;
    } cases[] = {
        {{"a/b/MAP01.wad", "MAP01.wad"}, {"MAP01.wad", "MAP01~2.wad"}},
        {{"x.WAD", "X.wad", "dir/x.wad"}, {"x.WAD", "X~2.wad", "x~3.wad"}},
        {{"-file.wad", "maps/-warp.wad"}, {"_file.wad", "_warp.wad"}},
        {{"a\x1b[2Jb.wad", "tab\there.wad", "del\x7f.wad"},
         {"a_[2Jb.wad", "tab_here.wad", "del_.wad"}},
        {{"a~2.wad", "a.wad", "a.wad"}, {"a~2.wad", "a.wad", "a~3.wad"}},
        {{"with space.wad"}, {"with space.wad"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(extractedNames(c.members), c.names) << c.members.front();
    }
}

} // namespace
