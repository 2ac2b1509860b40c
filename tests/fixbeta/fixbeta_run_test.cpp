#include "exe_folder.h"
#include "exe_image.h"
#include "guarded_run.h"
#include "run_program.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace {

struct Patcher {
    const char* program;
    KnownExe exe;
    const char* description;
};

const Patcher fix16b = {
    "fix16b", exe16beta,
    "This program patch DOOM ver 1.6beta so you can use QBZRT cheat and use the\nshoutgun.\n"
    "Is that what you want? (Y/N) "};
const Patcher fix15b = {
    "fix15b", exe15beta,
    "This program patch DOOM ver 1.5beta so you can use QBZRT cheat without to crash.\n"
    "Is that what you want? (Y/N) "};
const Patcher patchers[] = {fix16b, fix15b};

const std::string refusal = "OK! I will NOT doit!\n";
const std::string checking = "Checking DOOM.EXE\n";
const std::string openFailure = "Can't open DOOM.EXE for READ and WRITE!\n"
                                "DOOM.EXE must be in current directory and not flagged READONLY.\n";
const std::string wrongVersion = "Can't patch this version of DOOM.EXE sorry!\n";

ExeBytes unpatched(const Patcher& patcher) {
    return makeExeImage(patcher.exe, 9, 6, 4);
}

} // namespace

TEST(FixedPatcher, RewritesExactlyTheWeaponCountAndKeepsTheLength) {
    for (const Patcher& patcher : patchers) {
        ExeBytes before = unpatched(patcher);
        before.back() = 0x1A;
        ExeFolder folder(before);
        ProgramResult result = folder.run(patcher.program, "y\n", {"ignored", "args"});
        EXPECT_EQ(result.status, 0) << patcher.program;
        EXPECT_EQ(result.out, patcher.description + checking + "Done!\n");
        EXPECT_EQ(result.err, "");
        ExeBytes after = readFileBytes(folder.exe);
        ASSERT_EQ(after.size(), before.size()) << patcher.program;
        ASSERT_EQ(differingOffsets(before, after),
                  std::vector<size_t>{static_cast<size_t>(patcher.exe.weaponPosition)});
        EXPECT_EQ(after[static_cast<size_t>(patcher.exe.weaponPosition)], 8);
        EXPECT_EQ(after.back(), 0x1A);
    }
}

TEST(FixedPatcher, OnlyALineStartingWithYGoesOn) {
    struct Case {
        std::string input;
        bool goesOn;
    } cases[] = {
        {"y\n", true},
        {"Y\n", true},
        {"yes\n", true},
        {"y", true}, // a last line without a line end
        {"y" + std::string(100000, 'n') + "\n", true},
        {"n\n", false},
        {"N\n", false},
        {"\n", false},
        {" y\n", false},
        {"", false}, // end of input
        {"n" + std::string(100000, 'y') + "\ny\n", false},
    };
    for (const Case& c : cases) {
        ExeBytes before = unpatched(fix16b);
        ExeFolder folder(before);
        ProgramResult result = folder.run(fix16b.program, c.input);
        std::string label = c.input.substr(0, 8);
        if (c.goesOn) {
            EXPECT_EQ(result.status, 0) << label;
            EXPECT_EQ(result.out, fix16b.description + checking + "Done!\n") << label;
            EXPECT_NE(readFileBytes(folder.exe), before) << label;
        } else {
            EXPECT_EQ(result.status, 1) << label;
            EXPECT_EQ(result.out, fix16b.description + refusal) << label;
            EXPECT_EQ(readFileBytes(folder.exe), before) << label;
        }
        EXPECT_EQ(result.err, "") << label;
    }
}

TEST(FixedPatcher, RefusesAFileWithoutTheExpectedStretch) {
    const size_t stretchStart = static_cast<size_t>(fix16b.exe.weaponPosition) - 1;
    ExeBytes wrongLastByte = unpatched(fix16b);
    wrongLastByte[stretchStart + 11] = 0x01;
    ExeBytes wrongFirstByte = unpatched(fix16b);
    wrongFirstByte[stretchStart] = 0xb8;
    ExeBytes fiveWeapons = makeExeImage(fix16b.exe, 5, 6, 4);
    ExeBytes endsInsideStretch = unpatched(fix16b);
    endsInsideStretch.resize(stretchStart + 11);
    ExeBytes endsBeforeStretch(1000, 0);
    const ExeBytes* files[] = {&wrongLastByte, &wrongFirstByte, &fiveWeapons, &endsInsideStretch,
                               &endsBeforeStretch};
    for (const ExeBytes* file : files) {
        ExeFolder folder(*file);
        ProgramResult result = folder.run(fix16b.program, "y\n");
        EXPECT_EQ(result.status, 1) << file->size();
        EXPECT_EQ(result.out, fix16b.description + checking + wrongVersion);
        EXPECT_EQ(readFileBytes(folder.exe), *file) << "file left unchanged, length too";
    }
}

TEST(FixedPatcher, EachVariantLooksOnlyAtItsOwnOffset) {
    ExeFolder folder(unpatched(fix15b));
    ProgramResult result = folder.run(fix16b.program, "y\n");
    EXPECT_EQ(result.out, fix16b.description + checking + wrongVersion);
    EXPECT_EQ(readFileBytes(folder.exe), unpatched(fix15b));
}

TEST(FixedPatcher, ASecondRunIsRefused) {
    for (const Patcher& patcher : patchers) {
        ExeFolder folder(unpatched(patcher));
        ASSERT_EQ(folder.run(patcher.program, "y\n").status, 0);
        ExeBytes patched = readFileBytes(folder.exe);
        ProgramResult second = folder.run(patcher.program, "y\n");
        EXPECT_EQ(second.status, 1);
        EXPECT_EQ(second.out, patcher.description + checking + wrongVersion);
        EXPECT_EQ(readFileBytes(folder.exe), patched);
    }
}

TEST(FixedPatcher, NoFileIsCreatedWhenDoomExeIsMissing) {
    ExeFolder folder;
    ProgramResult result = folder.run(fix16b.program, "y\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, fix16b.description + checking + openFailure);
    EXPECT_TRUE(listFolder(folder.dir.path()).empty());
}

TEST(FixedPatcher, AReadOnlyFileIsNotOpened) {
    ExeBytes before = unpatched(fix16b);
    ExeFolder folder(before);
    makeReadOnlyForAll(folder.dir.path(), folder.exe);
    std::string skipReason;
    ProgramResult result =
        runUnprivileged(builtProgram(fix16b.program), {}, folder.options("y\n"), skipReason);
    if (!skipReason.empty()) {
        GTEST_SKIP() << skipReason;
    }
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, fix16b.description + checking + openFailure);
    EXPECT_EQ(readFileBytes(folder.exe), before);
}

TEST(FixedPatcher, AFifoInPlaceOfTheFileIsRefusedWithoutWaiting) {
    ExeFolder folder;
    ASSERT_EQ(mkfifo(folder.exe.c_str(), 0644), 0);
    ProgramResult result = folder.run(fix16b.program, "y\n");
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, fix16b.description + checking + wrongVersion);
}

TEST(FixedPatcher, AFailedWriteIsReportedAndNotCalledDone) {
    ExeBytes before = unpatched(fix16b);
    ExeFolder folder(before);
    ProgramResult result =
        runWithSmallFileLimit(builtProgram(fix16b.program), {}, folder.options("y\n"));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, fix16b.description + checking);
    EXPECT_EQ(result.err, "Can't write DOOM.EXE: File too large\n");
    EXPECT_EQ(readFileBytes(folder.exe), before);
}
