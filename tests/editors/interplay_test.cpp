#include "exe_folder.h"
#include "exe_image.h"
#include "run_program.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <string>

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

        ExeFolder edited(original);
        ASSERT_EQ(edited.run("cheatcfg", "15\nE").status, 0);
        const ExeBytes fiveWeapons = readFileBytes(edited.exe);
        ProgramResult refused = edited.run(c.patcher, "y\n");
        EXPECT_EQ(refused.status, 1) << c.patcher;
        EXPECT_NE(refused.out.find("Can't patch this version of DOOM.EXE sorry!\n"),
                  std::string::npos);
        EXPECT_EQ(readFileBytes(edited.exe), fiveWeapons);

        ExeFolder patched(original);
        ASSERT_EQ(patched.run(c.patcher, "y\n").status, 0) << c.patcher;
        ProgramResult shown = patched.run("cheatcfg", "Q");
        EXPECT_EQ(shown.status, 0);
        EXPECT_EQ(shown.out.rfind(std::string("Version of DOOM.EXE: ") + c.exe.name + "\n", 0), 0u)
            << shown.out;
        EXPECT_NE(shown.out.find(eightWeapons), std::string::npos) << shown.out;

        ExeFolder setToEight(original);
        ASSERT_EQ(setToEight.run("cheatcfg", "18\nE").status, 0);
        EXPECT_EQ(readFileBytes(setToEight.exe), readFileBytes(patched.exe))
            << "the same file either way";
    }
}
