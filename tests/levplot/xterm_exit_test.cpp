// The viewer ended by a signal, or by its keys, in tmux shown by a real xterm: the shell's next
// text is in the terminal's default colours on the screen itself, whether the viewer was in the
// picture (the alternate screen, entered from the blue menu, zoomed with the wheel), in the
// statistics or at the menu; and the mouse reports are off, so a click in the window types
// nothing into the shell. With tmux's mouse on, the mouse reaches the picture through tmux. The
// screenshots are kept in the test build folder to be looked at.

#include "levplot_runner.h"
#include "line_map.h"
#include "run_program.h"
#include "temp_dir.h"
#include "tmux_session.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace {

constexpr int columns = 80;
constexpr int rows = 24;
constexpr int screenWidth = 800;
constexpr int screenHeight = 600;
// xterm's colours when nothing is set: black text on white.
constexpr uint32_t defaultBackground = 0xFFFFFF;
constexpr uint32_t defaultForeground = 0x000000;
// Printed by the shell before each prompt; the test types nothing that holds it.
const std::string marker = "shell-text-after-the-viewer";
const std::string title = "levplot-exit-test";

enum class Stage { menu, picture, statistics };
constexpr int ctrlC = 0;   // typed on the terminal rather than sent with kill
constexpr int byKeys = -1; // no signal: the keys that go on to the menu, then 0

struct ExitCase {
    const char* name;
    int signalNumber;
    Stage stage;
};

void PrintTo(const ExitCase& exitCase, std::ostream* out) {
    *out << exitCase.name;
}

const ExitCase exitCases[] = {
    {"CtrlCInThePicture", ctrlC, Stage::picture},
    {"CtrlCInTheStatistics", ctrlC, Stage::statistics},
    {"CtrlCAtTheMenu", ctrlC, Stage::menu},
    {"TermInThePicture", SIGTERM, Stage::picture},
    {"TermInTheStatistics", SIGTERM, Stage::statistics},
    {"TermAtTheMenu", SIGTERM, Stage::menu},
    {"HangUpInThePicture", SIGHUP, Stage::picture},
    {"HangUpInTheStatistics", SIGHUP, Stage::statistics},
    {"HangUpAtTheMenu", SIGHUP, Stage::menu},
    {"QuitInThePicture", SIGQUIT, Stage::picture},
    {"QuitInTheStatistics", SIGQUIT, Stage::statistics},
    {"QuitAtTheMenu", SIGQUIT, Stage::menu},
    {"KeysFromThePicture", byKeys, Stage::picture},
};

// Braille cells with dots in them: the map is drawn in the terminal.
size_t brailleDots(const std::string& screen) {
    size_t dots = 0;
    for (size_t i = 0; i + 2 < screen.size(); ++i) {
        auto second = static_cast<unsigned char>(screen[i + 1]);
        auto third = static_cast<unsigned char>(screen[i + 2]);
        bool braille =
            static_cast<unsigned char>(screen[i]) == 0xE2 && second >= 0xA0 && second <= 0xA3;
        dots += braille && !(second == 0xA0 && third == 0x80) ? 1 : 0;
    }
    return dots;
}

// Where a window is on the screen and how large, from xdotool's report.
struct WindowBox {
    int x = 0, y = 0, width = 0, height = 0;
};

WindowBox windowBox(const std::string& display, unsigned long window) {
    std::string report = runX(display, "xdotool", {"getwindowgeometry", std::to_string(window)});
    WindowBox box;
    size_t position = report.find("Position: ");
    size_t geometry = report.find("Geometry: ");
    if (position != std::string::npos && geometry != std::string::npos) {
        std::sscanf(report.c_str() + position, "Position: %d,%d", &box.x, &box.y);
        std::sscanf(report.c_str() + geometry, "Geometry: %dx%d", &box.width, &box.height);
    }
    return box;
}

// The row of the last screen line that begins with the marker, or -1.
int markerRow(const std::string& screen) {
    std::vector<std::string> lines = splitLines(screen);
    for (int row = static_cast<int>(lines.size()) - 1; row >= 0; --row) {
        if (lines[static_cast<size_t>(row)].rfind(marker, 0) == 0) {
            return row;
        }
    }
    return -1;
}

std::string colourList(const std::map<uint32_t, long>& counts) {
    std::ostringstream list;
    for (const auto& [colour, count] : counts) {
        char name[16];
        std::snprintf(name, sizeof name, "%06X", colour);
        list << name << " x" << count << "  ";
    }
    return list.str();
}

// A shell in tmux in a real xterm, the viewer started in it.
class XtermTmux : public ::testing::Test {
  protected:
    void SetUp() override {
        if (findTool("xterm").empty() || findTool("xdotool").empty() || findTool("tmux").empty() ||
            findTool("import").empty()) {
            GTEST_SKIP() << "xterm, xdotool, tmux or import is not installed (packages xterm, "
                            "xdotool, tmux, imagemagick)";
        }
        if (!server.start(screenWidth, screenHeight)) {
            GTEST_SKIP() << "Xvfb is not available";
        }
        writeFileBytes(dir.file("lines.wad"), linesWad());
        copyLabelFont(dir.path());
    }

    // A shell in tmux, tmux's client in an xterm without borders at the screen's top left, so
    // its cells start at the window's corner.
    void startShell() {
        ASSERT_TRUE(pane.start("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy "
                               "LC_ALL=C.UTF-8 PS1='$ ' PROMPT_COMMAND='echo " +
                                   marker + "' bash --norc --noprofile",
                               columns, rows, dir.path()));
        std::string geometry = std::to_string(columns) + "x" + std::to_string(rows) + "+0+0";
        std::vector<std::string> args = {"-b",  "0",         "-bw",    "0", "-T",
                                         title, "-geometry", geometry, "-e"};
        std::vector<std::string> client = pane.clientCommand();
        args.insert(args.end(), client.begin(), client.end());
        Environment env = {
            {"DISPLAY", server.display()}, {"LC_ALL", "C.UTF-8"}, {"TMUX", std::nullopt}};
        ASSERT_TRUE(xterm.start(findTool("xterm"), args, env, dir.file("xterm-out")));
        ASSERT_TRUE(waitUntil([&] { return findWindow(server.display(), title) != 0; }));
        window = findWindow(server.display(), title);
        ASSERT_TRUE(waitUntil([&] { return pane.format("#{session_attached}") == "1"; }));
        ASSERT_TRUE(pane.waitForText(marker)) << pane.capture(); // the first prompt
    }

    // Starts the viewer from a cleared screen and takes it to the stage.
    void reach(Stage stage) {
        pane.sendKeys("clear; ulimit -c 0; sh -c 'echo $$ > levplot.pid; exec \"$0\" lines.wad' " +
                          shellQuoted(builtProgram("levplot")),
                      true);
        pane.sendKeys("Enter");
        ASSERT_TRUE(waitUntil([&] {
            return pane.capture().find("(or 0 to Quit)") != std::string::npos &&
                   markerRow(pane.capture()) < 0;
        })) << pane.capture();
        if (stage == Stage::menu) {
            return;
        }
        pane.sendKeys("1 1", true);
        pane.sendKeys("Enter");
        ASSERT_TRUE(waitUntil([&] {
            return pane.format("#{alternate_on}") == "1" && brailleDots(pane.capture()) > 100;
        })) << pane.capture();
        ASSERT_TRUE(pane.waitForKeyMode());
        firstPicture = pane.capture();
        if (stage == Stage::picture) {
            zoomIn();
        }
        if (stage == Stage::statistics) {
            ASSERT_TRUE(pane.waitForKeyMode());
            pane.sendKeys(" ", true);
            ASSERT_TRUE(pane.waitForText("Stats for Episode: 1, Level: 1.")) << pane.capture();
            ASSERT_TRUE(pane.waitForKeyMode());
        }
    }

    // The pointer's actions over the window, at the window's middle, through xterm and tmux;
    // the picture changes.
    void mouseAtMiddle(std::vector<std::string> actions, const char* what) {
        std::string before = pane.capture();
        WindowBox box = windowBox(server.display(), window);
        actions.insert(actions.begin(), {"mousemove", std::to_string(box.x + box.width / 2),
                                         std::to_string(box.y + box.height / 2)});
        runX(server.display(), "xdotool", actions);
        ASSERT_TRUE(waitUntil([&] { return pane.capture() != before; }))
            << "nothing drawn for " << what << ", tmux mode "
            << pane.format("#{pane_in_mode} #{pane_mode}") << ": " << before;
    }

    void zoomIn() { mouseAtMiddle({"click", "4"}, "the wheel"); }

    void deliver(int signalNumber) {
        if (signalNumber == byKeys) {
            pane.sendKeys(" ", true);
            ASSERT_TRUE(pane.waitForText("Stats for Episode: 1, Level: 1.")) << pane.capture();
            ASSERT_TRUE(pane.waitForKeyMode());
            pane.sendKeys(" ", true);
            ASSERT_TRUE(waitUntil([&] {
                return pane.capture().find("(or 0 to Quit)") != std::string::npos;
            })) << pane.capture();
            pane.sendKeys("0", true);
            pane.sendKeys("Enter");
            return;
        }
        if (signalNumber == ctrlC) {
            pane.sendKeys("C-c");
            return;
        }
        auto viewer = static_cast<pid_t>(std::atol(fileText(dir.file("levplot.pid")).c_str()));
        ASSERT_GT(viewer, 0);
        ASSERT_EQ(kill(viewer, signalNumber), 0);
    }

    // The colours of the screen's pixels under the marker's cells, once xterm drew its text
    // there and they hold still.
    std::map<uint32_t, long> markerColours(int row) {
        WindowBox box = windowBox(server.display(), window);
        int cellWidth = box.width / columns;
        int cellHeight = box.height / rows;
        std::map<uint32_t, long> counts;
        std::map<uint32_t, long> before;
        waitUntil([&] {
            std::vector<uint32_t> pixels = screenPixels(server.display());
            if (pixels.size() != size_t{screenWidth} * screenHeight) {
                return false;
            }
            before = std::move(counts);
            counts.clear();
            for (int y = box.y + row * cellHeight; y < box.y + (row + 1) * cellHeight; ++y) {
                for (int x = box.x; x < box.x + static_cast<int>(marker.size()) * cellWidth; ++x) {
                    size_t at = static_cast<size_t>(y) * screenWidth + static_cast<size_t>(x);
                    counts[pixels[at]]++;
                }
            }
            return counts.size() > 1 && counts == before;
        });
        return counts;
    }

    XServer server;
    TempDir dir;
    TmuxSession pane;
    BackgroundProgram xterm;
    unsigned long window = 0;
    std::string firstPicture; // the pane as the picture was first drawn
};

class XtermExit : public XtermTmux, public ::testing::WithParamInterface<ExitCase> {};

// With tmux's mouse on, tmux passes the reports to the viewer, which asked for them: the wheel
// zooms, a drag moves, a right click gives the first picture back, no copy mode comes up, and
// a key still goes on.
TEST_F(XtermTmux, WithTmuxsMouseOnTheWheelDragAndRightClickReachThePicture) {
    pane.setGlobalOption("mouse", "on");
    ASSERT_NO_FATAL_FAILURE(startShell());
    ASSERT_NO_FATAL_FAILURE(reach(Stage::picture)); // zoomed by a notch
    EXPECT_EQ(pane.format("#{mouse_any_flag}"), "1") << "the pane's reports asked for";
    ASSERT_NO_FATAL_FAILURE(mouseAtMiddle(
        {"mousedown", "1", "mousemove_relative", "--", "30", "26", "mouseup", "1"}, "the drag"));
    std::string first = firstPicture;
    ASSERT_NO_FATAL_FAILURE(mouseAtMiddle({"click", "3"}, "the right click"));
    EXPECT_TRUE(waitUntil([&] { return pane.capture() == first; })) << pane.capture();
    EXPECT_EQ(pane.format("#{pane_in_mode}"), "0") << "tmux took the mouse for itself";
    runX(server.display(), "import",
         {"-window", "root", "-crop", "600x400+0+0",
          std::string(XTERM_SHOT_DIR) + "/tmux-mouse-on-reset.png"});
    pane.sendKeys(" ", true);
    EXPECT_TRUE(pane.waitForText("Stats for Episode: 1, Level: 1.")) << pane.capture();
}

TEST_P(XtermExit, TheShellsNextTextIsInTheDefaultColours) {
    const ExitCase& exitCase = GetParam();
    ASSERT_NO_FATAL_FAILURE(startShell());
    ASSERT_NO_FATAL_FAILURE(reach(exitCase.stage));
    ASSERT_NO_FATAL_FAILURE(deliver(exitCase.signalNumber));

    int row = -1;
    ASSERT_TRUE(waitUntil([&] {
        row = markerRow(pane.capture());
        return row >= 0 && pane.format("#{alternate_on}") == "0";
    })) << pane.capture();
    std::map<uint32_t, long> counts = markerColours(row);
    runX(server.display(), "import",
         {"-window", "root", "-crop", "600x400+0+0",
          std::string(XTERM_SHOT_DIR) + "/exit-" + exitCase.name + ".png"});

    long otherColours = 0;
    for (const auto& [colour, count] : counts) {
        otherColours += colour == defaultBackground || colour == defaultForeground ? 0 : count;
    }
    EXPECT_EQ(otherColours, 0) << "under the shell's text: " << colourList(counts);
    EXPECT_GT(counts[defaultForeground], 0) << "no text drawn: " << colourList(counts);

    // A click, then text typed, both through xterm: the prompt's line holds the text alone.
    const std::string typed = "# typed after the click";
    WindowBox box = windowBox(server.display(), window);
    runX(server.display(), "xdotool",
         {"mousemove", std::to_string(box.x + box.width / 2),
          std::to_string(box.y + box.height / 2), "click", "1"});
    runX(server.display(), "xdotool", {"windowfocus", "--sync", std::to_string(window)});
    runX(server.display(), "xdotool", {"type", typed});
    ASSERT_TRUE(waitUntil([&] { return pane.capture().find(typed) != std::string::npos; }))
        << pane.capture();
    std::vector<std::string> lines = splitLines(pane.capture());
    ASSERT_GT(lines.size(), static_cast<size_t>(row + 1));
    EXPECT_EQ(lines[static_cast<size_t>(row + 1)], "$ " + typed)
        << "the click typed into the shell";
}

INSTANTIATE_TEST_SUITE_P(Signals, XtermExit, ::testing::ValuesIn(exitCases),
                         [](const ::testing::TestParamInfo<ExitCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
