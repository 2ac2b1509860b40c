// Hostile and unlucky runs of the real programs: endless input, files that are no files, lumps
// that claim gigabytes, other writers at work, a read-only mark, closed standard streams and a
// kill in the middle of a save. The whole folder is compared before and after each run.
#include "exe_image.h"
#include "folder_state.h"
#include "program_folder.h"
#include "run_program.h"
#include "temp_dir.h"
#include "wad_writer.h"
#include "watched_run.h"

#include <gtest/gtest.h>

#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr long memoryLimitKb = 64 * 1024;
constexpr size_t endlessOutput = 1 << 20; // a program that wrote this much goes on for ever
constexpr int64_t sparseWadLength = 3LL << 30;
constexpr int64_t sparseLumpPosition = 1LL << 30;

struct ByteChange {
    int32_t offset;
    uint8_t value;
};

struct HostileFolder : ProgramFolder {
    TempDir outside; // inputs too large to compare, kept out of the folder
    std::string exe = dir.file("DOOM.EXE");
    HostileFolder() { writeFileBytes(exe, makeExeImage(exe16beta, 9, 6, 4)); }
};

struct Run {
    ProgramResult result;
    long peakKb = -1; // measured only where the input is endless
};

using Prepare = std::function<void(HostileFolder&)>;
using Start = std::function<Run(HostileFolder&)>;

Prepare nothing() {
    return [](HostileFolder&) {};
}

Start typed(const std::string& program, const std::vector<std::string>& args,
            const std::string& input) {
    return [=](HostileFolder& f) { return Run{f.run(program, args, input)}; };
}

// Standard input from a file or device; the run is measured, and stopped once it has shown
// that it goes on for ever.
Start readingFrom(const std::string& program, std::function<std::string(HostileFolder&)> input) {
    return [=](HostileFolder& f) {
        WatchedResult w =
            runWatchingMemory(builtProgram(program), {}, f.dir.path(), input(f), endlessOutput);
        return Run{w.result, w.peakKb};
    };
}

// Through the shell, with the given redirections of the program's own streams.
Start redirected(const std::string& program, const std::string& redirections,
                 const std::string& input) {
    return [=](HostileFolder& f) {
        RunOptions options;
        options.workingDirectory = f.dir.path();
        options.standardInput = input;
        options.env["DISPLAY"] = std::nullopt;
        return Run{runProgram(
            "/bin/sh", {"-c", "exec \"$0\" " + redirections, builtProgram(program)}, options)};
    };
}

// cheatcfg waits at its weapon prompt while interfere acts on the folder.
Start interruptedAtThePrompt(std::function<void(HostileFolder&)> interfere) {
    return [=](HostileFolder& f) {
        Conversation talk(builtProgram("cheatcfg"), {}, f.dir.path());
        talk.send("1");
        bool prompted = talk.waitFor("Enter numbers of weapons to get when typing QBZRT: ");
        EXPECT_TRUE(prompted) << talk.result.out;
        interfere(f);
        talk.send("5\nE");
        return Run{talk.finish()};
    };
}

std::string endlessZeros(HostileFolder&) {
    return "/dev/zero";
}

// A 1 and then a gigabyte of zeros without a line end, in a sparse file.
std::string oneThenZeros(HostileFolder& f) {
    std::string path = f.outside.file("one-then-zeros");
    writeFileBytes(path, {'1'});
    std::filesystem::resize_file(path, 1 << 30);
    return path;
}

// Three gigabytes, almost all of them a hole: THINGS and LINEDEFS claim 0x7fffffff bytes each.
void writeSparseWad(HostileFolder& f) {
    Bytes wad = WadWriter()
                    .directoryFirst()
                    .lump("E1M1")
                    .entry("THINGS", static_cast<int32_t>(sparseLumpPosition), INT_MAX)
                    .entry("LINEDEFS", static_cast<int32_t>(sparseLumpPosition), INT_MAX)
                    .entry("VERTEXES", static_cast<int32_t>(sparseLumpPosition), 4)
                    .bytes();
    writeFileBytes(f.dir.file("H.WAD"), wad);
    std::filesystem::resize_file(f.dir.file("H.WAD"), static_cast<uintmax_t>(sparseWadLength));
}

Prepare fifoNamed(const char* name) {
    return [=](HostileFolder& f) { ASSERT_EQ(mkfifo(f.dir.file(name).c_str(), 0644), 0); };
}

void linkToAMap(HostileFolder& f) {
    writeFileBytes(f.dir.file("H.WAD"), WadWriter()
                                            .map("E1M1", encodeThings({{5, 5, 0, 1, 7}}),
                                                 encodeLinedefs({{0, 1, 1, 0, 0, 0, -1}}),
                                                 encodeVertexes({{0, 0}, {9, 9}}))
                                            .bytes());
    std::filesystem::create_symlink("H.WAD", f.dir.file("L.WAD"));
}

Prepare executableOf(KnownExe exe, mode_t mode) {
    return [=](HostileFolder& f) {
        writeFileBytes(f.exe, makeExeImage(exe, 9, 6, 4));
        chmod(f.exe.c_str(), mode);
    };
}

void patchMeanwhile(HostileFolder& f) {
    ProgramResult patched = f.run("fix16b", {}, "y\n");
    EXPECT_EQ(patched.status, 0) << patched.out;
}

void moveACopyOver(HostileFolder& f) {
    std::string copy = f.dir.file("COPY.EXE");
    writeFileBytes(copy, readFileBytes(f.exe));
    std::filesystem::rename(copy, f.exe);
}

struct timespec changeTimeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_ctim;
}

bool sameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The same bytes written again into the same inode, until its change time has moved on (the
// clock behind it is coarse): only the change time tells this file from the one read.
void rewriteTheSameBytes(HostileFolder& f) {
    const ExeBytes bytes = readFileBytes(f.exe);
    const struct timespec before = changeTimeOf(f.exe);
    for (int attempt = 0; attempt < 1000 && sameTime(changeTimeOf(f.exe), before); ++attempt) {
        writeFileBytes(f.exe, bytes);
    }
    EXPECT_FALSE(sameTime(changeTimeOf(f.exe), before));
}

// Removed, then copied anew from a copy kept elsewhere: the file system may give the new file
// the inode number just freed.
void removeAndCopyAnew(HostileFolder& f) {
    const ExeBytes bytes = readFileBytes(f.exe);
    std::filesystem::remove(f.exe);
    writeFileBytes(f.exe, bytes);
}

struct HostileCase {
    const char* what;
    Prepare prepare;
    Start start;
    int status;
    std::string message;             // appears on the output or the error stream
    std::vector<ByteChange> changes; // in DOOM.EXE; nothing else in the folder changes
};

void runCase(const HostileCase& c) {
    SCOPED_TRACE(c.what);
    HostileFolder folder;
    c.prepare(folder);
    FolderState expected = folderState(folder.dir.path());
    for (const ByteChange& change : c.changes) {
        expected["DOOM.EXE"].bytes[static_cast<size_t>(change.offset)] = change.value;
    }
    Run run = c.start(folder);
    FolderState after = folderState(folder.dir.path());
    if (after.count("DOOM.EXE") != 0 && expected.count("DOOM.EXE") != 0) {
        expected["DOOM.EXE"].modifiedNs = after["DOOM.EXE"].modifiedNs; // its bytes decide
    }
    EXPECT_FALSE(run.result.timedOut);
    EXPECT_EQ(run.result.status, c.status) << run.result.out << run.result.err;
    EXPECT_NE((run.result.out + run.result.err).find(c.message), std::string::npos)
        << run.result.out.substr(0, 4096) << run.result.err;
    EXPECT_EQ(folderDifferences(expected, after), "");
    if (run.peakKb >= 0) {
        EXPECT_LT(run.peakKb, memoryLimitKb) << "resident memory grew with the input";
    }
}

const int killed = 128 + SIGKILL;
const int32_t weapon16 = exe16beta.weaponPosition;

} // namespace

TEST(HostileRuns, EachEndsWithItsMessageAndChangesOnlyWhatItAnnounced) {
    const std::string fixOpen = "Can't open DOOM.EXE for READ and WRITE!\n";
    const HostileCase cases[] = {
        {"fix16b answered from /dev/zero",
         nothing(),
         readingFrom("fix16b", endlessZeros),
         1,
         "OK! I will NOT doit!\n",
         {}},
        {"cheatcfg prompted from a gigabyte of zeros",
         nothing(),
         readingFrom("cheatcfg", oneThenZeros),
         killed,
         "1) Max number of weapons to get:                0\n",
         {}},
        {"levplot on a FIFO",
         fifoNamed("H.WAD"),
         typed("levplot", {"H.WAD"}, ""),
         1,
         "Can't open H.WAD, exiting\n",
         {}},
        {"lvljump on a FIFO",
         fifoNamed("H.WAD"),
         typed("lvljump", {"H.WAD"}, ""),
         1,
         "Can't open H.WAD, exiting\n",
         {}},
        {"levplot on /dev/zero",
         nothing(),
         typed("levplot", {"/dev/zero"}, "1 1\n"),
         1,
         "Can't open /dev/zero, exiting\n",
         {}},
        {"lvljump on /dev/null",
         nothing(),
         typed("lvljump", {"/dev/null"}, ""),
         1,
         "Can't open /dev/null, exiting\n",
         {}},
        {"levplot through a symbolic link to a map",
         linkToAMap,
         typed("levplot", {"L.WAD"}, "1 1\n\n0\n"),
         0,
         "Number of Things: 1\n",
         {}},
        {"levplot on a sparse 3 GiB WAD of 0x7fffffff-byte lumps",
         writeSparseWad,
         typed("levplot", {"H.WAD"}, "1 1\n\n0\n"),
         0,
         "Stats for Episode: 1, Level: 1. Number of Things: 32767\n",
         {}},
        {"the weapon byte patched while cheatcfg prompts",
         nothing(),
         interruptedAtThePrompt(patchMeanwhile),
         1,
         "DOOM.EXE has changed since it was read; nothing written\n",
         {{weapon16, 8}}},
        {"a copy moved over DOOM.EXE while cheatcfg prompts",
         nothing(),
         interruptedAtThePrompt(moveACopyOver),
         1,
         "DOOM.EXE has changed since it was read; nothing written\n",
         {}},
        {"DOOM.EXE rewritten with its own bytes while cheatcfg prompts",
         nothing(),
         interruptedAtThePrompt(rewriteTheSameBytes),
         1,
         "DOOM.EXE has changed since it was read; nothing written\n",
         {}},
        {"DOOM.EXE removed and copied anew while cheatcfg prompts",
         nothing(),
         interruptedAtThePrompt(removeAndCopyAnew),
         1,
         "DOOM.EXE has changed since it was read; nothing written\n",
         {}},
        {"cheatcfg saving to a mode-444 DOOM.EXE",
         executableOf(exe16beta, 0444),
         typed("cheatcfg", {}, "18\nE"),
         1,
         "Can't open DOOM.EXE\n",
         {}},
        {"fix16b on a mode-444 DOOM.EXE",
         executableOf(exe16beta, 0444),
         typed("fix16b", {}, "y\n"),
         1,
         fixOpen,
         {}},
        {"fix15b on a mode-400 DOOM.EXE",
         executableOf(exe15beta, 0400),
         typed("fix15b", {}, "y\n"),
         1,
         fixOpen,
         {}},
        {"cheatcfg >&-", nothing(), redirected("cheatcfg", ">&-", "18\nE"), 0, "", {{weapon16, 8}}},
        {"fix16b >&- 2>&-",
         nothing(),
         redirected("fix16b", ">&- 2>&-", "y\n"),
         0,
         "",
         {{weapon16, 8}}},
        {"cheatcfg <&-",
         nothing(),
         redirected("cheatcfg", "<&-", ""),
         0,
         "Version of DOOM.EXE",
         {}},
    };
    for (const HostileCase& c : cases) {
        runCase(c);
    }
}

// A save killed at any system call around its write leaves the three settings all as they
// were or all as saved: the first stop that leaves anything new is found, and every stop
// around it is tried.
TEST(HostileRuns, ASaveKilledAtAnyStepLeavesAllOldOrAllNewBytes) {
    HostileFolder folder;
    const ExeBytes old = readFileBytes(folder.exe);
    const ExeBytes saved = makeExeImage(exe16beta, 8, 0, 54);
    std::string input = folder.outside.file("keys");
    std::string keys = "18\n20\n31\nE";
    writeFileBytes(input, Bytes(keys.begin(), keys.end()));
    const std::string cheatcfg = builtProgram("cheatcfg");

    // 'o' all old, 'n' all new, 'x' anything else.
    auto killedAt = [&](long stop) {
        writeFileBytes(folder.exe, old);
        runKilledAtSyscallStop(cheatcfg, folder.dir.path(), input, stop);
        ExeBytes now = readFileBytes(folder.exe);
        return now == old ? 'o' : now == saved ? 'n' : 'x';
    };
    long total = runKilledAtSyscallStop(cheatcfg, folder.dir.path(), input, LONG_MAX);
    if (total < 0) {
        GTEST_SKIP() << "a traced child cannot be started here (ptrace is not permitted)";
    }
    ASSERT_EQ(readFileBytes(folder.exe), saved) << "an untouched run saves";
    long firstNotOld = total + 1;
    for (long low = 1, high = total; low <= high;) {
        long middle = low + (high - low) / 2;
        if (killedAt(middle) == 'o') {
            low = middle + 1;
        } else {
            firstNotOld = middle;
            high = middle - 1;
        }
    }
    ASSERT_LE(firstNotOld, total) << "no kill left the save done";
    const long around = 40;
    std::string outcomes;
    for (long stop = std::max(1L, firstNotOld - around);
         stop <= std::min(total, firstNotOld + around); ++stop) {
        outcomes += killedAt(stop);
    }
    EXPECT_EQ(outcomes.find('x'), std::string::npos) << outcomes;
    EXPECT_NE(outcomes.find('o'), std::string::npos) << outcomes;
    EXPECT_NE(outcomes.find('n'), std::string::npos) << outcomes;
}
