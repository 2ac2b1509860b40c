// The viewer behind a slow link (tests/levplot/slow_link.cpp between a tmux pane and levplot):
// the terminal's answer to the picture's question comes seconds late, or never, while the user
// goes on typing. Nothing of the answer is ever on the screen, and every key the user typed
// counts as typed.

#include "line_map.h"
#include "run_program.h"
#include "temp_dir.h"
#include "tmux_session.h"
#include "wad_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr char attributes[] = "\\e[?62;4;22c";

class SlowLink : public ::testing::Test {
  protected:
    void SetUp() override {
        if (findTool("tmux").empty()) {
            GTEST_SKIP() << "tmux is not installed";
        }
        writeFileBytes(dir.file("lines.wad"), linesWad());
        std::filesystem::copy_file(builtShareDir() + "/Modern.fon", dir.file("Modern.fon"));
    }

    // Starts the viewer behind the link with the answer and timed keys (ms after the question),
    // then asks for the map, so that the picture asks its question.
    void start(TmuxSession& pane, int answerMs,
               const std::vector<std::pair<int, std::string>>& keys) {
        std::string command = "cd " + shellQuoted(dir.path()) +
                              " && env -u DISPLAY -u WAYLAND_DISPLAY -u COLORTERM "
                              "TERM=xterm-256color LC_ALL=C.UTF-8 " +
                              shellQuoted(SLOW_LINK) + " " + std::to_string(answerMs) + " " +
                              shellQuoted(attributes);
        for (const auto& [at, bytes] : keys) {
            command += " " + std::to_string(at) + " " + shellQuoted(bytes);
        }
        command += " -- " + shellQuoted(builtProgram("levplot")) +
                   " lines.wad; echo ENDED $?; exec sleep 60";
        ASSERT_TRUE(pane.start(command, 80, 24));
        ASSERT_TRUE(pane.waitForText("(or 0 to Quit)")) << pane.capture();
        pane.sendKeys("1 1", true);
        pane.sendKeys("Enter");
    }

    // Watches every screen until the viewer has ended: none shows any of the answer.
    void expectEndWithNothingEchoed(TmuxSession& pane, double seconds) {
        bool ended = waitUntil(
            [&] {
                std::string screen = pane.capture();
                EXPECT_EQ(screen.find("[?62"), std::string::npos) << screen;
                EXPECT_EQ(screen.find("^["), std::string::npos) << screen;
                return screen.find("ENDED 0") != std::string::npos;
            },
            seconds);
        EXPECT_TRUE(ended) << pane.captureAll();
    }

    TempDir dir;
};

// The answer comes while the menu waits for the user's line; at 3 s the user has typed the 0
// before it and Enter after it.
TEST_F(SlowLink, ALateAnswerIsNeverEchoedNorCostsTheUsersLine) {
    struct Case {
        const char* what;
        int answerMs;
        std::vector<std::pair<int, std::string>> keys;
    };
    // A key to close the picture, one for the statistics, then the menu's line.
    const Case cases[] = {
        {"1.5 s late", 1500, {{300, " "}, {600, " "}, {1800, "0\\r"}}},
        {"3 s late, inside the line", 3000, {{300, " "}, {600, " "}, {2000, "0"}, {3300, "\\r"}}},
        {"9 s late", 9000, {{300, " "}, {600, " "}, {9300, "0\\r"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TmuxSession pane;
        start(pane, c.answerMs, c.keys);
        expectEndWithNothingEchoed(pane, 20);
        std::string all = pane.captureAll();
        EXPECT_NE(all.find("(or 0 to Quit) 0\n"), std::string::npos) << "the user's own 0 echoed\n"
                                                                     << all;
    }
}

// Escape, then x 300 ms later, while the question waits for its answer (which comes at 400 ms,
// or never): two keys. The Escape closes the picture, the x the statistics, and the 0 typed
// next ends the viewer at its menu.
TEST_F(SlowLink, EscapeThenAKeyAreTwoKeysWhateverTheAnswer) {
    for (int answerMs : {400, -1}) {
        SCOPED_TRACE(answerMs < 0 ? "never answered" : "answered at 400 ms");
        TmuxSession pane;
        start(pane, answerMs, {{50, "\\e"}, {350, "x"}, {1500, "0\\r"}});
        expectEndWithNothingEchoed(pane, 10);
        EXPECT_NE(pane.captureAll().find("Stats for Episode: 1, Level: 1."), std::string::npos);
    }
}

} // namespace
