// The viewer on terminals of hostile sizes and killed by faults, on a pseudo-terminal of the
// test's own: the picture is drawn within bounded memory, and however the run ends the
// terminal is back in the modes it had, out of the alternate screen, its cursor shown.

#include "line_map.h"
#include "pty_child.h"
#include "run_program.h"
#include "temp_dir.h"
#include "wad_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <termios.h>

namespace {

constexpr char leaveAlternate[] = "\x1b[?1049l";
constexpr char showCursor[] = "\x1b[?25h";
constexpr char braillePrefix[] = "\xE2\xA0";
constexpr long kilobytesPerGigabyte = 1024L * 1024L;
// The most a run may hold: far below what the sizes would ask for unbounded (34 GB), with room
// for the address sanitizer's own bookkeeping.
#if defined(__SANITIZE_ADDRESS__)
constexpr long memoryBoundKilobytes = 2 * kilobytesPerGigabyte;
#else
constexpr long memoryBoundKilobytes = kilobytesPerGigabyte;
#endif

// levplot on lines.wad in a pseudo-terminal of the given size, read in order: each text looked
// for comes after the one found before.
class PtyViewer {
  public:
    bool start(const std::string& folder, struct winsize size, const char* term) {
        return child_.start(builtProgram("levplot"), {"lines.wad"}, size, term, folder) &&
               child_.modes(before_);
    }

    void type(const std::string& bytes) { child_.type(bytes); }

    bool readUntil(const std::string& wanted, double seconds = 60) {
        auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(seconds));
        size_t from = mark_;
        for (;;) {
            size_t found = out.find(wanted, from);
            if (found != std::string::npos) {
                mark_ = found + wanted.size();
                return true;
            }
            // Only the bytes still to come, and the end of those read, can hold it.
            from = std::max(mark_, out.size() > wanted.size() ? out.size() - wanted.size() : 0);
            if (!child_.readSome(deadline)) {
                return false;
            }
        }
    }

    int finish(long& maxKilobytes) { return child_.finish(60, &maxKilobytes); }
    void signal(int number) { child_.signal(number); }

    // The terminal's modes as the program found them.
    bool modesAsBefore() {
        struct termios now {};
        return child_.modes(now) && now.c_lflag == before_.c_lflag &&
               now.c_iflag == before_.c_iflag && now.c_oflag == before_.c_oflag;
    }

  private:
    PtyChild child_;
    size_t mark_ = 0;
    struct termios before_ {};

  public:
    const std::string& out = child_.out;
};

class TerminalLimits : public ::testing::Test {
  protected:
    void SetUp() override {
        writeFileBytes(dir.file("lines.wad"), linesWad());
        std::filesystem::copy_file(builtShareDir() + "/Modern.fon", dir.file("Modern.fon"));
    }
    TempDir dir;
};

// The terminal's largest sizes: 65535 by 65535 cells (braille), and 3 by 3 cells of 65535
// pixels across (sixels, then the kitty protocol). The picture is drawn, memory stays far below
// what the sizes would ask for, and the terminal is back as it was.
TEST_F(TerminalLimits, AHugeTerminalGetsABoundedPicture) {
    struct Case {
        const char* what;
        struct winsize size;
        const char* term;
        const char* answer; // nullptr: silent
        const char* picture;
    };
    const Case cases[] = {
        {"65535 by 65535 cells", {65535, 65535, 0, 0}, "xterm-256color", nullptr, braillePrefix},
        {"3 by 3 cells of 65535 pixels, sixels",
         {3, 3, 65535, 65535},
         "xterm",
         "\x1b[?62;4c",
         "\x1bP"},
        {"3 by 3 cells of 65535 pixels, kitty",
         {3, 3, 65535, 65535},
         "xterm-kitty",
         "\x1b_Gi=31;OK\x1b\\\x1b[?62;c",
         "\x1b_G"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PtyViewer viewer;
        ASSERT_TRUE(viewer.start(dir.path(), c.size, c.term));
        ASSERT_TRUE(viewer.readUntil("(or 0 to Quit)"));
        viewer.type("1 1\n");
        ASSERT_TRUE(viewer.readUntil("\x1b[c"));
        if (c.answer != nullptr) {
            viewer.type(c.answer);
        }
        EXPECT_TRUE(viewer.readUntil(c.picture)) << "no picture";
        viewer.type(" ");
        EXPECT_TRUE(viewer.readUntil(leaveAlternate));
        EXPECT_TRUE(viewer.readUntil("Stats for Episode: 1, Level: 1."));
        viewer.type(" ");
        EXPECT_TRUE(viewer.readUntil("(or 0 to Quit)"));
        viewer.type("0\n");
        long maxKilobytes = 0;
        EXPECT_EQ(viewer.finish(maxKilobytes), 0);
        EXPECT_LT(maxKilobytes, memoryBoundKilobytes) << "kilobytes held";
        EXPECT_TRUE(viewer.modesAsBefore());
    }
}

// A fault while the picture is shown (as a program's own crash would raise it): the terminal is
// put back, and the run ends by that signal.
TEST_F(TerminalLimits, AFaultInsideThePictureLeavesTheTerminalRestored) {
    for (int fault : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE}) {
        SCOPED_TRACE(strsignal(fault));
        PtyViewer viewer;
        ASSERT_TRUE(viewer.start(dir.path(), {24, 80, 0, 0}, "xterm-256color"));
        ASSERT_TRUE(viewer.readUntil("(or 0 to Quit)"));
        viewer.type("1 1\n");
        ASSERT_TRUE(viewer.readUntil(braillePrefix));
        viewer.signal(fault);
        long maxKilobytes = 0;
        EXPECT_EQ(viewer.finish(maxKilobytes), 128 + fault);
        size_t picture = viewer.out.rfind(braillePrefix);
        size_t left = viewer.out.find(leaveAlternate, picture);
        EXPECT_NE(left, std::string::npos) << "still in the alternate screen";
        EXPECT_NE(viewer.out.find(showCursor, left), std::string::npos) << "cursor hidden";
        EXPECT_TRUE(viewer.modesAsBefore()) << "the terminal's modes";
    }
}

} // namespace
