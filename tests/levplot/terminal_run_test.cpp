#include "levplot_runner.h"
#include "run_program.h"
#include "temp_dir.h"
#include "tmux_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

const std::string freedoom = "/usr/share/games/doom/freedoom1.wad";

// A pane of 100 by 45 running a plain shell in the folder, with no display to open a window on,
// its text in the locale given.
bool startShell(TmuxSession& pane, const std::string& folder,
                const std::string& locale = "C.UTF-8") {
    return pane.start("env -u DISPLAY -u WAYLAND_DISPLAY TERM=xterm-256color SDL_VIDEODRIVER=dummy "
                      "LC_ALL=" +
                          locale + " PS1='$ ' bash --norc --noprofile",
                      100, 45, folder);
}

// Types the text literally, then Enter when asked.
void type(TmuxSession& pane, const std::string& text, bool enter = false) {
    if (!text.empty()) {
        pane.sendKeys(text, true);
    }
    if (enter) {
        pane.sendKeys("Enter");
    }
}

bool alternateScreen(TmuxSession& pane) {
    return pane.format("#{alternate_on}") == "1";
}

// Waits until the visible screen shows the text; false after ten seconds.
bool waitFor(TmuxSession& pane, const std::string& text) {
    return pane.waitForScreen(text).find(text) != std::string::npos;
}

// The menu is on the screen again, the table gone.
bool menuAgain(TmuxSession& pane) {
    std::string s = pane.capture();
    return s.find("(or 0 to Quit)") != std::string::npos &&
           s.find("Stats for") == std::string::npos;
}

// Characters other than blanks on the screen, the blank braille pattern among them: a picture
// fills it.
size_t inkOn(const std::string& screen) {
    const std::string blankBraille = "\xE2\xA0\x80";
    size_t ink = 0;
    for (size_t i = 0; i < screen.size(); ++i) {
        auto byte = static_cast<unsigned char>(screen[i]);
        if (screen.compare(i, blankBraille.size(), blankBraille) == 0) {
            i += blankBraille.size() - 1;
        } else if (byte != ' ' && byte != '\n' && (byte & 0xC0) != 0x80) {
            ++ink;
        }
    }
    return ink;
}

// The viewer's folder with its font, for a pane; skipped without tmux or Freedoom.
class TerminalRun : public ::testing::Test {
  protected:
    void SetUp() override {
        if (findTool("tmux").empty()) {
            GTEST_SKIP() << "tmux is not installed";
        }
        if (!std::filesystem::exists(freedoom)) {
            GTEST_SKIP() << freedoom << " is not installed (package freedoom)";
        }
        copyLabelFont(dir.path());
    }
    TempDir dir;
    TmuxSession pane;
};

} // namespace

TEST_F(TerminalRun, MenuPictureStatisticsAndBackInATerminal) {
    ASSERT_TRUE(startShell(pane, dir.path()));
    type(pane, shellQuoted(builtProgram("levplot")) + " " + freedoom + "; echo \"status $?\"",
         true);

    ASSERT_TRUE(waitFor(pane, "(or 0 to Quit)")) << pane.capture();
    std::string menu = pane.capture(true);
    // Blue background: the PC's blue as an indexed or a direct colour.
    EXPECT_TRUE(menu.find("44m") != std::string::npos ||
                menu.find("48;5;4m") != std::string::npos ||
                menu.find("48;2;0;0;170m") != std::string::npos)
        << menu;
    EXPECT_NE(pane.capture().find("Maps in this file (" + freedoom + ")"), std::string::npos);

    // Typed ahead on one line: E1M1 and then E2M2, each with its picture and its table.
    type(pane, "1 1 2 2", true);
    struct Step {
        int episode, mission;
    } steps[] = {{1, 1}, {2, 2}};
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "E" << step.episode << "M" << step.mission);
        ASSERT_TRUE(waitUntil([&] { return alternateScreen(pane) && inkOn(pane.capture()) > 500; }))
            << pane.capture();
        type(pane, " ");
        std::string head = "Stats for Episode: " + std::to_string(step.episode) +
                           ", Level: " + std::to_string(step.mission) + ".";
        ASSERT_TRUE(waitFor(pane, head)) << pane.capture();
        EXPECT_FALSE(alternateScreen(pane));
        EXPECT_NE(pane.capture().find("Spider Boss"), std::string::npos);
        type(pane, " ");
    }
    ASSERT_TRUE(waitUntil([&] { return menuAgain(pane); })) << pane.capture();

    type(pane, "0", true);
    ASSERT_TRUE(waitFor(pane, "status 0")) << pane.capture();
    EXPECT_FALSE(alternateScreen(pane));
    type(pane, "stty -a | tr ' ;' '\\n\\n' | grep -xE -- '-?(icanon|echo)' | tr '\\n' ' '; echo",
         true);
    EXPECT_TRUE(waitFor(pane, "\nicanon echo\n")) << pane.capture();
}

// Without a UTF-8 locale the picture is plain ASCII: UTF-8 braille would reach such a terminal
// as Latin-1 text and C1 control codes, and what it answered to those would come back as input.
TEST_F(TerminalRun, WithoutAUtf8LocaleThePictureIsAscii) {
    ASSERT_TRUE(startShell(pane, dir.path(), "POSIX"));
    type(pane, shellQuoted(builtProgram("levplot")) + " " + freedoom, true);
    ASSERT_TRUE(waitFor(pane, "(or 0 to Quit)")) << pane.capture();
    type(pane, "1 1", true);
    ASSERT_TRUE(waitUntil([&] { return alternateScreen(pane) && inkOn(pane.capture()) > 500; }))
        << pane.capture();
    std::string picture = pane.capture();
    for (char c : picture) {
        ASSERT_TRUE(c == ' ' || c == '\n' || std::string("'.|-_\\/+").find(c) != std::string::npos)
            << "not a picture character: " << int{static_cast<unsigned char>(c)} << "\n"
            << picture;
    }
    EXPECT_GT(std::count(picture.begin(), picture.end(), '|'), 100) << picture;
    EXPECT_GT(std::count(picture.begin(), picture.end(), '-'), 100) << picture;
    type(pane, " ");
    ASSERT_TRUE(waitFor(pane, "Stats for Episode: 1, Level: 1.")) << pane.capture();
    type(pane, " ");
    ASSERT_TRUE(waitUntil([&] { return menuAgain(pane); })) << pane.capture();
    EXPECT_EQ(pane.capture().find("[?"), std::string::npos) << "an answer shown as text";
}

// A Doom II file in a terminal: its menu, a map's picture and table, the menu again; then the
// same map by --map, which ends after its table.
TEST_F(TerminalRun, Doom2MenuAndOneMapByName) {
    const std::string freedoom2 = "/usr/share/games/doom/freedoom2.wad";
    if (!std::filesystem::exists(freedoom2)) {
        GTEST_SKIP() << freedoom2 << " is not installed (package freedoom)";
    }
    ASSERT_TRUE(startShell(pane, dir.path()));
    const std::string levplot = shellQuoted(builtProgram("levplot"));
    type(pane, levplot + " " + freedoom2 + "; echo \"status $?\"", true);
    ASSERT_TRUE(waitFor(pane, "Select Map to draw: (or 0 to Quit)")) << pane.capture();
    EXPECT_NE(pane.capture().find("   32 X"), std::string::npos) << pane.capture();

    type(pane, "7", true);
    ASSERT_TRUE(waitUntil([&] { return alternateScreen(pane) && inkOn(pane.capture()) > 500; }))
        << pane.capture();
    type(pane, " ");
    ASSERT_TRUE(waitFor(pane, "Boss Brain")) << pane.capture();
    EXPECT_FALSE(alternateScreen(pane));
    type(pane, " ");
    ASSERT_TRUE(waitUntil([&] { return menuAgain(pane); })) << pane.capture();
    type(pane, "0", true);
    ASSERT_TRUE(waitFor(pane, "status 0")) << pane.capture();

    type(pane, "clear; " + levplot + " --map map07 " + freedoom2 + "; echo \"ended $?\"", true);
    ASSERT_TRUE(waitUntil([&] { return alternateScreen(pane) && inkOn(pane.capture()) > 500; }))
        << pane.capture();
    type(pane, " ");
    // The table is longer than the pane: its last row shows it is Doom II's.
    ASSERT_TRUE(waitFor(pane, "Boss Brain")) << pane.capture();
    type(pane, " ");
    ASSERT_TRUE(waitFor(pane, "ended 0")) << pane.capture();
    EXPECT_FALSE(alternateScreen(pane));
}
