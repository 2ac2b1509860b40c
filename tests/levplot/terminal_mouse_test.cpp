// The mouse in the terminal picture, on a pseudo-terminal of the test's own that reports it as
// xterm does (SGR form): the wheel zooms, a drag moves, a right click gives back the first
// picture byte for byte, reports are never keys however they are split, and every way out
// turns the reports off before the picture's screen is left.

#include "line_map.h"
#include "pty_child.h"
#include "run_program.h"
#include "temp_dir.h"
#include "wad_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace {

constexpr char mouseOn[] = "\x1b[?1002h\x1b[?1006h";
constexpr char mouseOff[] = "\x1b[?1006l\x1b[?1002l";
constexpr char leaveAlternate[] = "\x1b[?1049l";
const std::string wheelUp = "\x1b[<64;40;12M";
const std::string rightClick = "\x1b[<2;10;5M";

class TerminalMouse : public ::testing::Test {
  protected:
    void SetUp() override {
        writeFileBytes(dir.file("lines.wad"), linesWad());
        std::filesystem::copy_file(builtShareDir() + "/Modern.fon", dir.file("Modern.fon"));
        showPicture();
    }

    // A viewer afresh, showing the map's picture.
    void showPicture() {
        viewer.emplace();
        ASSERT_TRUE(viewer->start(builtProgram("levplot"), {"lines.wad"}, {24, 80, 0, 0},
                                  "xterm-256color", dir.path()));
        ASSERT_TRUE(quiet().find("(or 0 to Quit)") != std::string::npos);
        viewer->type("1 1\n");
        std::string asked = quiet();
        ASSERT_NE(asked.find("\x1b[c"), std::string::npos);
        viewer->type("\x1b[?62;c"); // a terminal without pixel graphics: braille
        first = asked + quiet();
        ASSERT_NE(first.find(mouseOn), std::string::npos) << "mouse reports asked for";
        first = first.substr(first.rfind("\x1b[H"));
    }

    // What the viewer writes until it has been quiet a while: one drawing, whole.
    std::string quiet() {
        size_t from = viewer->out.size();
        auto now = [] { return std::chrono::steady_clock::now(); };
        while (viewer->readSome(now() + std::chrono::milliseconds(300))) {
        }
        return viewer->out.substr(from);
    }

    // The picture drawn after the input, from its cursor home on; empty when none was drawn.
    std::string drawnAfter(const std::string& input) {
        viewer->type(input);
        std::string drawn = quiet();
        size_t home = drawn.rfind("\x1b[H");
        return home == std::string::npos ? std::string() : drawn.substr(home);
    }

    TempDir dir;
    std::optional<PtyChild> viewer;
    std::string first; // the first picture
};

TEST_F(TerminalMouse, WheelZoomsDragMovesRightClickGivesTheFirstPictureBack) {
    std::string zoomed = drawnAfter(wheelUp);
    ASSERT_FALSE(zoomed.empty()) << "nothing drawn for the wheel";
    EXPECT_NE(zoomed, first);
    std::string dragged = drawnAfter("\x1b[<0;40;12M\x1b[<32;30;8M\x1b[<0;30;8m");
    ASSERT_FALSE(dragged.empty()) << "nothing drawn for the drag";
    EXPECT_NE(dragged, zoomed);
    EXPECT_EQ(drawnAfter(rightClick), first) << "the whole map as first drawn";
    viewer->type(" ");
    std::string after = quiet();
    EXPECT_NE(after.find("Stats for Episode: 1, Level: 1."), std::string::npos)
        << "a key still goes on";
    size_t off = after.find(mouseOff);
    EXPECT_NE(off, std::string::npos);
    EXPECT_LT(off, after.find(leaveAlternate)) << "reports off before the screen is left";
    viewer->type(" ");
    quiet();
    viewer->type("0\n");
    EXPECT_EQ(viewer->finish(), 0);
}

// tmux passes only the release of a click that comes soon after another: a right or middle
// button's release alone shows the whole map as well.
TEST_F(TerminalMouse, ARightOrMiddleReleaseAloneGivesTheFirstPictureBack) {
    for (const char* release : {"\x1b[<2;10;5m", "\x1b[<1;70;20m"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(release)));
        ASSERT_NE(drawnAfter(wheelUp), first);
        EXPECT_EQ(drawnAfter(release), first);
    }
    viewer->signal(SIGTERM);
    EXPECT_EQ(viewer->finish(), 128 + SIGTERM);
}

// A terminal that knows the buttons' reports but not the SGR form (GNU screen 4) sends the
// older form, ESC [ M and three bytes: the same zoom as the SGR report at that cell, a right
// click the first picture, and no byte of them a key.
TEST_F(TerminalMouse, ReportsInTheOlderFormAreReportsToo) {
    std::string zoomed = drawnAfter(wheelUp);
    ASSERT_NE(zoomed, first);
    EXPECT_EQ(drawnAfter(rightClick), first);
    // The wheel at cell 40, 12; the right button pressed and released at 10, 5.
    EXPECT_EQ(drawnAfter("\x1b[M`H,"), zoomed);
    EXPECT_EQ(drawnAfter("\x1b[M\"*%\x1b[M#*%"), first);
    EXPECT_EQ(viewer->out.find("Stats for"), std::string::npos) << "a report was a key";
    viewer->type(" ");
    EXPECT_NE(quiet().find("Stats for Episode: 1, Level: 1."), std::string::npos)
        << "a key still goes on";
    viewer->signal(SIGTERM);
    EXPECT_EQ(viewer->finish(), 128 + SIGTERM);
}

// A report in pieces, as over a slow link, is still one report: the same zoom as when whole, and
// no byte of it a key (the picture stays). Each byte is read alone, well within the 50 ms a
// report's bytes may take.
TEST_F(TerminalMouse, AReportSplitAtEveryByteIsOneReport) {
    for (char byte : wheelUp) {
        viewer->type(std::string(1, byte));
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    std::string split = quiet();
    split = split.substr(split.rfind("\x1b[H"));
    EXPECT_EQ(drawnAfter(rightClick), first);
    EXPECT_EQ(drawnAfter(wheelUp), split) << "the same zoom as the whole report";
    EXPECT_EQ(viewer->out.find("Stats for"), std::string::npos) << "a report was a key";
    viewer->signal(SIGTERM);
    EXPECT_EQ(viewer->finish(), 128 + SIGTERM);
}

// A report and a key typed with it, read together: the report is no key, the key goes on, and
// the statistics then wait for their own key.
TEST_F(TerminalMouse, AReportWithATypedKeyLeavesTheKeyItsOwn) {
    viewer->type(wheelUp + " ");
    std::string after = quiet();
    EXPECT_NE(after.find("Stats for Episode: 1, Level: 1."), std::string::npos);
    EXPECT_EQ(after.find("(or 0 to Quit)"), std::string::npos) << "a byte of the report was a key";
    viewer->type(" ");
    EXPECT_NE(quiet().find("(or 0 to Quit)"), std::string::npos);
    viewer->type("0\n");
    EXPECT_EQ(viewer->finish(), 0);
}

// Killed while zoomed: the reports are off, then the screen left. SIGINT, SIGHUP and SIGTERM
// run the one clean-up; the fixture's viewer takes SIGHUP, fresh ones the others.
TEST_F(TerminalMouse, ASignalWhileZoomedTurnsTheReportsOff) {
    for (int signal : {SIGHUP, SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        if (signal != SIGHUP) {
            showPicture();
        }
        ASSERT_FALSE(drawnAfter(wheelUp).empty());
        size_t from = viewer->out.size();
        viewer->signal(signal);
        EXPECT_EQ(viewer->finish(), 128 + signal);
        std::string end = viewer->out.substr(from);
        size_t off = end.find(mouseOff);
        EXPECT_NE(off, std::string::npos) << "reports left on";
        EXPECT_LT(off, end.find(leaveAlternate));
    }
}

} // namespace
