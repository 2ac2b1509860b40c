// The screen component in a real terminal (a tmux pane): colours and clearing, key waits that
// leave typed-ahead text to the menus and echo nothing, and a sane terminal after the program,
// whether it ends or is ended by a signal.

#include "temp_dir.h"
#include "tmux_session.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A pane command: the probe with its operations, its exit status and the terminal's modes
// before and after it. The shell survives Ctrl-C and Ctrl-\ (the probe does not inherit that).
std::string probeScript(const TempDir& dir, const std::vector<std::string>& ops) {
    std::string script = "trap true INT QUIT; ulimit -c 0; stty -g > " +
                         shellQuoted(dir.file("before")) + "; env -u DISPLAY -u WAYLAND_DISPLAY " +
                         shellQuoted(SCREEN_PROBE);
    for (const std::string& op : ops) {
        script += " " + shellQuoted(op);
    }
    return script + "; echo status=$?; stty -g > " + shellQuoted(dir.file("after")) +
           "; echo after-text";
}

class TextTerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        if (findTool("tmux").empty()) {
            GTEST_SKIP() << "tmux is not installed";
        }
    }

    void start(const std::vector<std::string>& ops) {
        ASSERT_TRUE(pane.start(probeScript(dir, ops)));
    }

    // The probe has ended; the terminal's modes are as they were before it.
    void expectSaneEnd(const std::string& status) {
        ASSERT_TRUE(pane.waitForText("after-text")) << pane.capture();
        EXPECT_NE(pane.captureAll().find("status=" + status), std::string::npos)
            << pane.captureAll();
        EXPECT_FALSE(fileText(dir.file("before")).empty());
        EXPECT_EQ(fileText(dir.file("after")), fileText(dir.file("before")));
        // Text after the program is in the terminal's own colours, not on blue.
        for (const std::string& line : splitLines(pane.captureAll(true))) {
            if (line.find("after-text") != std::string::npos) {
                EXPECT_EQ(line.find("44m"), std::string::npos) << line;
            }
        }
    }

    TempDir dir;
    TmuxSession pane;
};

TEST_F(TextTerminal, TypedAheadRestOfALineSurvivesAKeyWaitWithoutEcho) {
    start({"put:number? ", "scan", "key", "line", "say:done"});
    ASSERT_TRUE(pane.waitForText("number?"));
    pane.sendKeys("12 34 56", true);
    pane.sendKeys("Enter");
    ASSERT_TRUE(pane.waitForText("scan=12"));
    ASSERT_TRUE(pane.waitForKeyMode());
    pane.sendKeys("x", true);
    ASSERT_TRUE(pane.waitForText("done")) << pane.capture();
    std::vector<std::string> lines = splitLines(pane.captureAll());
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "number? 12 34 56");
    EXPECT_EQ(lines[1], "scan=12");
    EXPECT_EQ(lines[2], "key=120") << "the key must not be echoed";
    EXPECT_EQ(lines[3], "line=[ 34 56]");
    expectSaneEnd("0");
}

TEST_F(TextTerminal, KeysOfSeveralBytesCountAsOneKey) {
    struct KeyCase {
        const char* keys;
        bool literal;
        const char* shown;
    };
    const KeyCase cases[] = {
        {"Up", false, "key=0"},        {"F5", false, "key=0"}, {"Escape", false, "key=27"},
        {"\xc3\xa9", true, "key=233"}, {"q", true, "key=113"},
    };
    std::vector<std::string> ops;
    for (size_t i = 0; i < std::size(cases); ++i) {
        ops.insert(ops.end(), {"say:wait-" + std::to_string(i), "key"});
    }
    start(ops);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // One at a time: Escape followed at once by a key would be an Alt combination.
        ASSERT_TRUE(pane.waitForText("wait-" + std::to_string(i)));
        ASSERT_TRUE(pane.waitForKeyMode());
        pane.sendKeys(cases[i].keys, cases[i].literal);
    }
    expectSaneEnd("0");
    std::vector<std::string> lines = splitLines(pane.captureAll());
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_GT(lines.size(), 2 * i + 1);
        EXPECT_EQ(lines[2 * i + 1], cases[i].shown) << cases[i].keys;
    }
}

TEST_F(TextTerminal, BlueScreenFromTheTopLeftAndColoursResetAtExit) {
    start({"say:old text", "mode:3", "bg:1", "clear:0", "say:on blue", "key"});
    ASSERT_TRUE(pane.waitForText("on blue"));
    std::vector<std::string> lines = splitLines(pane.capture(true));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "\x1b[37m\x1b[44mon blue") << "light grey on blue, cursor home";
    EXPECT_EQ(pane.capture().find("old text"), std::string::npos) << "screen not cleared";
    ASSERT_TRUE(pane.waitForKeyMode());
    pane.sendKeys("k", true);
    expectSaneEnd("0");
}

TEST_F(TextTerminal, TerminalIsSaneAfterASignalDuringAKeyWait) {
    struct SignalCase {
        const char* what;
        const char* typed; // a key that makes the terminal send the signal, or none
        int sent;          // a signal sent to the probe, or 0
        const char* status;
    };
    const SignalCase cases[] = {
        {"Ctrl-C", "C-c", 0, "130"},
        {"Ctrl-\\", "C-\\", 0, "131"},
        {"SIGTERM", nullptr, SIGTERM, "143"},
        {"SIGHUP", nullptr, SIGHUP, "129"},
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir runDir;
        TmuxSession runPane;
        ASSERT_TRUE(runPane.start(
            probeScript(runDir, {"bg:1", "clear:0", "note:" + runDir.file("pid"), "key"})));
        ASSERT_TRUE(runPane.waitForKeyMode());
        if (c.typed != nullptr) {
            runPane.sendKeys(c.typed);
        } else {
            kill(std::atoi(fileText(runDir.file("pid")).c_str()), c.sent);
        }
        ASSERT_TRUE(runPane.waitForText("after-text")) << runPane.capture();
        EXPECT_NE(runPane.captureAll().find("status=" + std::string(c.status)), std::string::npos)
            << runPane.captureAll();
        EXPECT_EQ(fileText(runDir.file("after")), fileText(runDir.file("before")));
        for (const std::string& line : splitLines(runPane.captureAll(true))) {
            if (line.find("after-text") != std::string::npos) {
                EXPECT_EQ(line.find("44m"), std::string::npos) << line;
            }
        }
    }
}

TEST_F(TextTerminal, OutputToAFileGetsOnlyTextWhileKeysComeFromTheTerminal) {
    ASSERT_TRUE(pane.start("env -u DISPLAY " + shellQuoted(SCREEN_PROBE) +
                           " mode:3 bg:1 clear:0 say:text key mode:-2 picture waitkey mode:-1 > " +
                           shellQuoted(dir.file("out")) + "; echo after-text"));
    ASSERT_TRUE(pane.waitForKeyMode());
    pane.sendKeys("a", true);
    ASSERT_TRUE(
        waitUntil([&] { return fileText(dir.file("out")).find("key=97") != std::string::npos; }));
    ASSERT_TRUE(pane.waitForKeyMode());
    pane.sendKeys("b", true);
    ASSERT_TRUE(pane.waitForText("after-text")) << pane.captureAll() << fileText(dir.file("out"));
    EXPECT_EQ(fileText(dir.file("out")), "text\nkey=97\nkey=98\n");
    EXPECT_EQ(splitLines(pane.captureAll())[0], "after-text") << "keys must not be echoed";
}

} // namespace
