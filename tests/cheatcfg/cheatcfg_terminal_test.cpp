#include "exe_image.h"
#include "run_program.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// A tmux server of the test's own, holding one 80-by-25 terminal.
class Tmux {
  public:
    // A server of its own per name: a new server on the socket of one just killed may meet the
    // old one still ending.
    explicit Tmux(const std::string& name = "")
        : socket_("cheatcfg-test-" + std::to_string(getpid()) + name) {}
    ~Tmux() { tmux({"kill-server"}); }

    ProgramResult tmux(const std::vector<std::string>& args) const {
        return runProgram("/usr/bin/tmux", withSocket(args), options());
    }
    // Starts the server, which keeps whatever output it is given: so it gets none of ours.
    ProgramResult start(const std::vector<std::string>& args) const {
        std::vector<std::string> all = {"-c", "exec \"$0\" \"$@\" >/dev/null 2>&1",
                                        "/usr/bin/tmux"};
        for (const std::string& arg : withSocket(args)) {
            all.push_back(arg);
        }
        return runProgram("/bin/sh", all, options());
    }
    std::string screen(bool withColours = false) const {
        std::vector<std::string> args = {"capture-pane", "-p", "-t", "t"};
        if (withColours) {
            args.push_back("-e");
        }
        return tmux(args).out;
    }
    // The screen once it shows text (or, with shows false, no longer shows it), or what it
    // shows after ten seconds.
    std::string waitFor(const std::string& text, bool shows = true) const {
        std::string shown;
        for (int turn = 0; turn < 200; ++turn) {
            shown = screen();
            if ((shown.find(text) != std::string::npos) == shows) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return shown;
    }

  private:
    std::vector<std::string> withSocket(const std::vector<std::string>& args) const {
        std::vector<std::string> all = {"-L", socket_, "-f", "/dev/null"};
        all.insert(all.end(), args.begin(), args.end());
        return all;
    }
    static RunOptions options() {
        RunOptions o;
        o.closedInput = true;
        o.env["TERM"] = "xterm";
        return o;
    }

    std::string socket_;
};

} // namespace

TEST(CheatcfgTerminal, KeysWithoutEnterOnABlueScreenAndTheMessageStays) {
    if (access("/usr/bin/tmux", X_OK) != 0) {
        GTEST_SKIP() << "tmux is not installed, so there is no terminal to run in";
    }
    TempDir dir;
    const ExeBytes original = makeExeImage(exe16beta, 9, 6, 4);
    writeFileBytes(dir.file("DOOM.EXE"), original);
    Tmux terminal;
    std::string command = "'" + builtProgram("cheatcfg") + "'; echo \"ended $?\"; sleep 60";
    ProgramResult started = terminal.start(
        {"new-session", "-d", "-s", "t", "-x", "80", "-y", "25", "-c", dir.path(), command});
    ASSERT_EQ(started.status, 0);

    std::string shown = terminal.waitFor("E) To Exit to DOS, and save changes.");
    ASSERT_NE(shown.find("Version of DOOM.EXE: 1.6beta\n"), std::string::npos) << shown;
    std::string coloured = terminal.screen(true);
    EXPECT_NE(coloured.find("\x1b[44m"), std::string::npos) << "blue background";

    terminal.tmux({"send-keys", "-t", "t", "1"});
    shown = terminal.waitFor("Enter numbers of weapons to get when typing QBZRT:");
    ASSERT_NE(shown.find("Enter numbers of weapons"), std::string::npos) << shown;
    EXPECT_NE(shown.find("save changes.\n\nEnter numbers"), std::string::npos)
        << "the key is not echoed";

    // Ctrl-D ends this one line: the count stays, and the next prompt reads again.
    terminal.tmux({"send-keys", "-t", "t", "C-d"});
    shown = terminal.waitFor("Enter numbers", false);
    EXPECT_NE(shown.find("weapons to get:                9\n"), std::string::npos) << shown;
    terminal.tmux({"send-keys", "-t", "t", "1"});
    shown = terminal.waitFor("Enter numbers of weapons to get when typing QBZRT:");
    ASSERT_NE(shown.find("Enter numbers of weapons"), std::string::npos) << shown;

    terminal.tmux({"send-keys", "-t", "t", "8", "Enter"});
    shown = terminal.waitFor("Enter numbers", false);
    ASSERT_NE(shown.find("weapons to get:                8\n"), std::string::npos) << shown;

    terminal.tmux({"send-keys", "-t", "t", "E"});
    shown = terminal.waitFor("ended ");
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
    if (access("/usr/bin/tmux", X_OK) != 0) {
        GTEST_SKIP() << "tmux is not installed, so there is no terminal to run in";
    }
    for (const char* width : {"80", "100", "60"}) {
        SCOPED_TRACE(width);
        TempDir dir;
        writeFileBytes(dir.file("DOOM.EXE"), makeExeImage(exe16beta, 8, 6, 4));
        Tmux terminal(std::string("-") + width);
        std::string command = "'" + builtProgram("cheatcfg") + "'; sleep 60";
        ASSERT_EQ(terminal
                      .start({"new-session", "-d", "-s", "t", "-x", width, "-y", "25", "-c",
                              dir.path(), command})
                      .status,
                  0);
        std::string shown = terminal.waitFor("E) To Exit to DOS, and save changes.");
        EXPECT_NE(shown.find("\n1) Max number of weapons to get:"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("=1)"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("\n\n1)"), std::string::npos) << "no empty line at width " << width;
    }
}
