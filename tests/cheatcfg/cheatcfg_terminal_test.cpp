#include "exe_image.h"
#include "run_program.h"
#include "temp_dir.h"
#include "tmux_session.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int columns = 80;
constexpr int rows = 25;

// The editor in a terminal of the width given, in the folder given; the shell says how it ended
// and then keeps the pane open.
bool startEditor(TmuxSession& terminal, const std::string& folder, int width = columns) {
    std::string command = shellQuoted(builtProgram("cheatcfg")) + "; echo \"ended $?\"; sleep 60";
    return terminal.start(command, width, rows, folder);
}

} // namespace

TEST(CheatcfgTerminal, KeysWithoutEnterOnABlueScreenAndTheMessageStays) {
    if (findTool("tmux").empty()) {
        GTEST_SKIP() << "tmux is not installed, so there is no terminal to run in";
    }
    TempDir dir;
    const ExeBytes original = makeExeImage(exe16beta, 9, 6, 4);
    writeFileBytes(dir.file("DOOM.EXE"), original);
    TmuxSession terminal;
    ASSERT_TRUE(startEditor(terminal, dir.path()));

    std::string shown = terminal.waitForScreen("E) To Exit to DOS, and save changes.");
    ASSERT_NE(shown.find("Version of DOOM.EXE: 1.6beta\n"), std::string::npos) << shown;
    std::string coloured = terminal.capture(true);
    EXPECT_NE(coloured.find("\x1b[44m"), std::string::npos) << "blue background";

    terminal.sendKeys("1", true);
    shown = terminal.waitForScreen("Enter numbers of weapons to get when typing QBZRT:");
    ASSERT_NE(shown.find("Enter numbers of weapons"), std::string::npos) << shown;
    EXPECT_NE(shown.find("save changes.\n\nEnter numbers"), std::string::npos)
        << "the key is not echoed";

    // Ctrl-D ends this one line: the count stays, and the next prompt reads again.
    terminal.sendKeys("C-d");
    shown = terminal.waitForScreen("Enter numbers", false);
    EXPECT_NE(shown.find("weapons to get:                9\n"), std::string::npos) << shown;
    terminal.sendKeys("1", true);
    shown = terminal.waitForScreen("Enter numbers of weapons to get when typing QBZRT:");
    ASSERT_NE(shown.find("Enter numbers of weapons"), std::string::npos) << shown;

    terminal.sendKeys("8", true);
    terminal.sendKeys("Enter");
    shown = terminal.waitForScreen("Enter numbers", false);
    ASSERT_NE(shown.find("weapons to get:                8\n"), std::string::npos) << shown;

    terminal.sendKeys("E", true);
    shown = terminal.waitForScreen("ended ");
    EXPECT_NE(shown.find("E) To Exit to DOS, and save changes.\n\nUpdating Number of Weapons\n"
                         "ended 0\n"),
              std::string::npos)
        << shown;

    ExeBytes expected = original;
    expected[static_cast<size_t>(exe16beta.weaponPosition)] = 8;
    EXPECT_EQ(readFileBytes(dir.file("DOOM.EXE")), expected);
}

// On a terminal of any other width than 80 the settings still start on a line of their own.
TEST(CheatcfgTerminal, SettingsStartOnTheirOwnLineAtAnyWidth) {
    if (findTool("tmux").empty()) {
        GTEST_SKIP() << "tmux is not installed, so there is no terminal to run in";
    }
    for (int width : {columns, 100, 60}) {
        SCOPED_TRACE(width);
        TempDir dir;
        writeFileBytes(dir.file("DOOM.EXE"), makeExeImage(exe16beta, 8, 6, 4));
        TmuxSession terminal;
        ASSERT_TRUE(startEditor(terminal, dir.path(), width));
        std::string shown = terminal.waitForScreen("E) To Exit to DOS, and save changes.");
        EXPECT_NE(shown.find("\n1) Max number of weapons to get:"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("=1)"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("\n\n1)"), std::string::npos) << "no empty line at width " << width;
    }
}
