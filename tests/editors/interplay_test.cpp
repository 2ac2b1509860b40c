#include "exe_image.h"
#include "run_program.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

ProgramResult runIn(const TempDir& dir, const std::string& program, const std::string& input) {
    RunOptions options;
    options.workingDirectory = dir.path();
    options.standardInput = input;
    return runProgram(builtProgram(program), {}, options);
}

} // namespace

// The fixed patcher's whole effect is the editor's weapon count set to 8; a count other
// than 9 stored by the editor makes the patcher refuse the file.
TEST(EditorsTogether, PatcherAndEditorAgreeOnTheWeaponCount) {
    struct Case {
        const char* patcher;
        KnownExe exe;
    } cases[] = {{"fix16b", exe16beta}, {"fix15b", exe15beta}};
    const std::string eightWeapons = "1) Max number of weapons to get:                8\n"
                                     "2) Max number";
    for (const Case& c : cases) {
        const ExeBytes original = makeExeImage(c.exe, 9, 6, 4);

        TempDir edited;
        writeFileBytes(edited.file("DOOM.EXE"), original);
        ASSERT_EQ(runIn(edited, "cheatcfg", "15\nE").status, 0);
        const ExeBytes fiveWeapons = readFileBytes(edited.file("DOOM.EXE"));
        ProgramResult refused = runIn(edited, c.patcher, "y\n");
        EXPECT_EQ(refused.status, 1) << c.patcher;
        EXPECT_NE(refused.out.find("Can't patch this version of DOOM.EXE sorry!\n"),
                  std::string::npos);
        EXPECT_EQ(readFileBytes(edited.file("DOOM.EXE")), fiveWeapons);

        TempDir patched;
        writeFileBytes(patched.file("DOOM.EXE"), original);
        ASSERT_EQ(runIn(patched, c.patcher, "y\n").status, 0) << c.patcher;
        ProgramResult shown = runIn(patched, "cheatcfg", "Q");
        EXPECT_EQ(shown.status, 0);
        EXPECT_EQ(shown.out.rfind(std::string("Version of DOOM.EXE: ") + c.exe.name + "\n", 0), 0u)
            << shown.out;
        EXPECT_NE(shown.out.find(eightWeapons), std::string::npos) << shown.out;

        TempDir setToEight;
        writeFileBytes(setToEight.file("DOOM.EXE"), original);
        ASSERT_EQ(runIn(setToEight, "cheatcfg", "18\nE").status, 0);
        EXPECT_EQ(readFileBytes(setToEight.file("DOOM.EXE")),
                  readFileBytes(patched.file("DOOM.EXE")))
            << "the same file either way";
    }
}
