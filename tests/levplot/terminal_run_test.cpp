#include "run_program.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

const std::string freedoom = "/usr/share/games/doom/freedoom1.wad";

std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// One tmux server of its own, with one pane running a plain shell.
class TmuxPane {
  public:
    explicit TmuxPane(const std::string& folder)
        : socket_("levplot-test-" + std::to_string(getpid())) {
        tmux("-f /dev/null new-session -d -x 100 -y 45 -s viewer "
             "'env -u DISPLAY -u WAYLAND_DISPLAY TERM=xterm-256color SDL_VIDEODRIVER=dummy "
             "PS1=\"$ \" bash --norc --noprofile'");
        tmux("set-option -t viewer remain-on-exit on");
        keys("cd " + shellQuote(folder), true);
    }
    ~TmuxPane() { tmux("kill-server"); }

    std::string tmux(const std::string& arguments) const {
        std::string command = "tmux -L " + socket_ + " " + arguments + " 2>&1";
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char chunk[4096];
            size_t n = 0;
            while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
                out.append(chunk, n);
            }
            pclose(pipe);
        }
        return out;
    }
    // Types the text literally, then Enter when asked.
    void keys(const std::string& text, bool enter = false) const {
        if (!text.empty()) {
            tmux("send-keys -t viewer -l " + shellQuote(text));
        }
        if (enter) {
            tmux("send-keys -t viewer Enter");
        }
    }
    // The screen as text, or with its colours as escape sequences.
    std::string screen(bool colours = false) const {
        return tmux(std::string("capture-pane -p ") + (colours ? "-e " : "") + "-t viewer");
    }
    bool alternateScreen() const { return tmux("display -p -t viewer '#{alternate_on}'") == "1\n"; }
    // Waits until the screen shows the text; false after ten seconds.
    bool waitFor(const std::string& text) const {
        return waitUntil([&] { return screen().find(text) != std::string::npos; });
    }
    template <typename Condition> bool waitUntil(Condition condition) const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

  private:
    std::string socket_;
};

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

} // namespace

TEST(TerminalRun, MenuPictureStatisticsAndBackInATerminal) {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "tmux is not installed";
    }
    if (!std::filesystem::exists(freedoom)) {
        GTEST_SKIP() << freedoom << " is not installed (package freedoom)";
    }
    TempDir dir;
    std::filesystem::copy_file(builtShareDir() + "/Modern.fon", dir.file("Modern.fon"));
    TmuxPane pane(dir.path());
    pane.keys(shellQuote(builtProgram("levplot")) + " " + freedoom + "; echo \"status $?\"", true);

    ASSERT_TRUE(pane.waitFor("(or 0 to Quit)")) << pane.screen();
    std::string menu = pane.screen(true);
    // Blue background: the PC's blue as an indexed or a direct colour.
    EXPECT_TRUE(menu.find("44m") != std::string::npos ||
                menu.find("48;5;4m") != std::string::npos ||
                menu.find("48;2;0;0;170m") != std::string::npos)
        << menu;
    EXPECT_NE(pane.screen().find("Maps in this file (" + freedoom + ")"), std::string::npos);

    // Typed ahead on one line: E1M1 and then E2M2, each with its picture and its table.
    pane.keys("1 1 2 2", true);
    struct Step {
        int episode, mission;
    } steps[] = {{1, 1}, {2, 2}};
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "E" << step.episode << "M" << step.mission);
        ASSERT_TRUE(pane.waitUntil([&] {
            return pane.alternateScreen() && inkOn(pane.screen()) > 500;
        })) << pane.screen();
        pane.keys(" ");
        std::string head = "Stats for Episode: " + std::to_string(step.episode) +
                           ", Level: " + std::to_string(step.mission) + ".";
        ASSERT_TRUE(pane.waitFor(head)) << pane.screen();
        EXPECT_FALSE(pane.alternateScreen());
        EXPECT_NE(pane.screen().find("Spider Boss"), std::string::npos);
        pane.keys(" ");
    }
    ASSERT_TRUE(pane.waitUntil([&] {
        std::string s = pane.screen();
        return s.find("(or 0 to Quit)") != std::string::npos &&
               s.find("Stats for") == std::string::npos;
    })) << pane.screen();

    pane.keys("0", true);
    ASSERT_TRUE(pane.waitFor("status 0")) << pane.screen();
    EXPECT_FALSE(pane.alternateScreen());
    pane.keys("stty -a | tr ' ;' '\\n\\n' | grep -xE -- '-?(icanon|echo)' | tr '\\n' ' '; echo",
              true);
    EXPECT_TRUE(pane.waitFor("\nicanon echo\n")) << pane.screen();
}
