// Asking the terminal for its pixel graphics: the answers picked out of what comes back, and the
// probe on a terminal of the test's own (a pseudo-terminal), which answers as a terminal with
// sixels, with the kitty protocol, with neither, or not at all.

#include "memory_input.h"
#include "pty_child.h"
#include "run_program.h"
#include "standard_input.h"
#include "terminal_query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// What came back when asked: answers and typed keys mixed, in the orders a terminal may send
// them; a key typed as an escape sequence is a key, not an answer.
TEST(GraphicsAnswers, AnswersArePickedOutAndTypedBytesKeptInOrder) {
    struct Case {
        const char* what;
        std::string received;
        TerminalGraphics expected;
        bool complete;
        std::string typed;
    };
    const TerminalGraphics none = {false, false, false, 0, 0, false};
    const TerminalGraphics plain = {true, false, false, 0, 0, false};
    const Case cases[] = {
        {"sixel terminal", "\x1b[?63;1;2;4;6;9;15;22c", {true, true, false, 0, 0, false}, true, ""},
        {"no sixels: 64 is not 4", "\x1b[?64;1;2;6;22c", plain, true, ""},
        {"kitty, then attributes",
         "\x1b_Gi=31;OK\x1b\\\x1b[?62;c",
         {true, false, true, 0, 0, false},
         true,
         ""},
        {"kitty refuses", "\x1b_Gi=31;ENOTSUPPORTED\x1b\\\x1b[?62;c", plain, true, ""},
        {"the sixel limit, then attributes",
         "\x1b[?2;0;1000;800S\x1b[?63;4c",
         {true, true, false, 1000, 800, false},
         true,
         ""},
        {"the mouse's pixels known, then attributes",
         "\x1b[?1016;2$y\x1b[?63;4c",
         {true, true, false, 0, 0, true},
         true,
         ""},
        {"the mouse's pixels unknown", "\x1b[?1016;0$y\x1b[?62;c", plain, true, ""},
        {"the sixel limit refused", "\x1b[?2;3;0S\x1b[?62;c", plain, true, ""},
        {"a limit of a side too long to be one", "\x1b[?2;0;12345678;800S\x1b[?62;c", plain, true,
         ""},
        {"the limit alone does not close the exchange",
         "\x1b[?2;0;1000;1000S",
         {false, false, false, 1000, 1000, false},
         false,
         ""},
        {"keys around the answer", "ab\x1b[A\x1b[?1;2cz", plain, true, "ab\x1b[Az"},
        {"no answer, only keys", "q\x1b", none, false, "q\x1b"},
        {"an answer cut off is dropped whole", "x\x1b[?62;4", none, false, "x"},
        {"an answer past the limit is dropped whole",
         "x\x1b[?" + std::string(2 * answerLimit, '4') + "cy", none, true, "xy"},
        {"ESC [ alone is a key", "\x1b[", none, false, "\x1b["},
        {"nothing", "", none, false, ""},
    };
    for (const Case& c : cases) {
        std::string typed;
        bool complete = true;
        TerminalGraphics got = readGraphicsAnswers(c.received, typed, complete);
        EXPECT_EQ(got.answered, c.expected.answered) << c.what;
        EXPECT_EQ(got.sixels, c.expected.sixels) << c.what;
        EXPECT_EQ(got.kitty, c.expected.kitty) << c.what;
        EXPECT_EQ(got.graphicsWidthLimit, c.expected.graphicsWidthLimit) << c.what;
        EXPECT_EQ(got.graphicsHeightLimit, c.expected.graphicsHeightLimit) << c.what;
        EXPECT_EQ(got.pixelMouse, c.expected.pixelMouse) << c.what;
        EXPECT_EQ(complete, c.complete) << c.what;
        EXPECT_EQ(typed, c.typed) << c.what;
    }
}

// The probe on a pseudo-terminal of 80x24 cells, 800x480 pixels when pixels is true.
class PtyProbe {
  public:
    // 800 by 460 pixels in cells of 10 by 20 above the free bottom row; sixel pictures stop
    // at a multiple of six rows.
    bool start(const char* term, bool pixels, const std::vector<std::string>& ops) {
        struct winsize size = {24, 80, static_cast<unsigned short>(pixels ? 800 : 0),
                               static_cast<unsigned short>(pixels ? 480 : 0)};
        return start(term, size, ops);
    }

    bool start(const char* term, struct winsize size, const std::vector<std::string>& ops) {
        return child_.start(SCREEN_PROBE, ops, size, term);
    }

    void type(const std::string& bytes) { child_.type(bytes); }

    // Reads what the probe writes until the text holds what is looked for or it has ended.
    bool readUntil(const std::string& wanted, double seconds = 10) {
        auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(seconds));
        while (out.find(wanted) == std::string::npos) {
            if (!child_.readSome(deadline)) {
                return out.find(wanted) != std::string::npos;
            }
        }
        return true;
    }

    // Reads until the probe has ended, and its exit status; -1 when it had to be killed.
    int wait() { return child_.finish(); }

    // The probe's terminal as seen from outside: true while it echoes what is typed.
    bool echoing() {
        struct termios modes {};
        return child_.modes(modes) && (modes.c_lflag & ECHO) != 0;
    }

  private:
    PtyChild child_;

  public:
    std::string& out = child_.out;
};

// A key typed before the question is kept for the first key wait; the answer is read and
// nothing of it is left as a key; the picture is drawn in what the answer offers.
// After the key wait's ESC: an answer it begins is no key, and every byte the user typed
// around it, the ESC itself when it was a key, is kept in order.
TEST(GraphicsAnswers, TheBytesAfterAKeyWaitsEscape) {
    struct Case {
        const char* what;
        std::string after;
        AfterEscape read;
        std::string left; // the key bytes still to read, in order
    };
    const Case cases[] = {
        {"an answer", "[?62;4c", AfterEscape::answer, ""},
        {"an answer, then a key", "[?62;4cx", AfterEscape::answer, "x"},
        {"an answer cut off by Enter", "[?6\r", AfterEscape::answer, "\r"},
        {"the Escape key, then an answer", "\x1b[?62;4c", AfterEscape::escapeAlone, ""},
        {"the Escape key alone", "", AfterEscape::escapeAlone, ""},
        {"Alt and a letter", "x", AfterEscape::keySequence, "x"},
    };
    for (const Case& c : cases) {
        MemoryInput input("\x1b" + c.after); // read together, as one key's bytes arrive
        ASSERT_EQ(nextKeyByte(0), 0x1b);
        EXPECT_EQ(takeAnswerAfterEscape(), c.read) << c.what;
        std::string left;
        for (int byte = nextKeyByte(0); byte >= 0; byte = nextKeyByte(0)) {
            left += static_cast<char>(byte);
        }
        EXPECT_EQ(left, c.left) << c.what;
    }
}

TEST(TerminalQuery, EachAnswerGivesItsPictureAndTypedKeysAreKept) {
    struct Case {
        const char* what;
        const char* term;
        bool pixels;
        const char* answer; // nullptr: the terminal keeps silent
        const char* surface;
        const char* pictureStart;
        bool kittyAsked;
    };
    const Case cases[] = {
        {"silent terminal", "alacritty", true, nullptr, "surface=terminal 160x96", "\xE2\xA0",
         true},
        {"sixels", "xterm", true, "\x1b[?63;1;2;4;6;9;15;22c", "surface=terminal 800x456", "\x1bP",
         false},
        {"kitty", "alacritty", true, "\x1b_Gi=31;OK\x1b\\\x1b[?62;c", "surface=terminal 800x460",
         "\x1b_G", true},
        {"neither", "alacritty", true, "\x1b[?1;2c", "surface=terminal 160x96", "\xE2\xA0", true},
        {"sixels but no pixel size", "xterm", false, "\x1b[?62;4c", "surface=terminal 160x96",
         "\xE2\xA0", false},
        {"PuTTY's xterm is not asked for kitty", "xterm", true, "\x1b[?6c",
         "surface=terminal 160x96", "\xE2\xA0", false},
        {"nor is a 256-colour xterm", "xterm-256color", true, "\x1b[?1;2c",
         "surface=terminal 160x96", "\xE2\xA0", false},
        {"the kitty terminal's own name is", "xterm-kitty", true, "\x1b_Gi=31;OK\x1b\\\x1b[?62;c",
         "surface=terminal 800x460", "\x1b_G", true},
        {"GNU screen is not asked for kitty", "screen", true, "\x1b[?1;2c",
         "surface=terminal 160x96", "\xE2\xA0", false},
        {"nor the Linux console", "linux", true, "\x1b[?6c", "surface=terminal 160x96", "\xE2\xA0",
         false},
        {"nor is tmux", "tmux-256color", true, "\x1b[?1;2c", "surface=terminal 160x96", "\xE2\xA0",
         false},
    };
    for (const Case& c : cases) {
        PtyProbe probe;
        ASSERT_TRUE(probe.start(c.term, c.pixels,
                                {"mode:-2", "surface", "picture", "key", "pressed", "mode:-1"}));
        probe.type("k");
        ASSERT_TRUE(probe.readUntil("\x1b[c")) << c.what;
        EXPECT_EQ(probe.out.find("\x1b_Gi=31") != std::string::npos, c.kittyAsked) << c.what;
        if (c.answer != nullptr) {
            probe.type(c.answer);
        }
        EXPECT_EQ(probe.wait(), 0) << c.what;
        const std::string& out = probe.out;
        size_t surface = out.find(c.surface);
        EXPECT_NE(surface, std::string::npos) << c.what << "\n" << out.substr(0, 400);
        size_t picture = out.find(c.pictureStart, surface);
        size_t key = out.find("key=107", surface);
        EXPECT_NE(picture, std::string::npos) << c.what;
        EXPECT_NE(key, std::string::npos) << c.what;
        EXPECT_LT(picture, key) << c.what << ": the picture is shown before the key is taken";
        EXPECT_NE(out.find("pressed=0", key), std::string::npos) << c.what;
    }
}

// Keys typed ahead of the question, more than the key wait takes: the key wait gets the first,
// the switch to text mode hands the rest to line input, in the order typed.
TEST(TerminalQuery, KeysTheKeyWaitLeavesGoToTheLineInput) {
    for (const char* answer : {"\x1b[?1;2c", static_cast<const char*>(nullptr)}) {
        PtyProbe probe;
        ASSERT_TRUE(probe.start("xterm", false,
                                {"mode:-2", "picture", "key", "mode:-1", "mode:3", "line"}));
        probe.type("kab\n");
        ASSERT_TRUE(probe.readUntil("\x1b[c"));
        if (answer != nullptr) {
            probe.type(answer);
        }
        EXPECT_EQ(probe.wait(), 0);
        size_t key = probe.out.find("key=107");
        ASSERT_NE(key, std::string::npos) << probe.out.substr(0, 300);
        EXPECT_NE(probe.out.find("line=[ab]", key), std::string::npos)
            << (answer != nullptr ? "answered" : "silent");
    }
}

// A terminal that answers after the wait is over, as one over a slow ssh link does: the late
// answer is neither a key (the picture stays until one is typed) nor text for the line input,
// whether it comes while the picture waits or after its key, and it still tells the next
// picture that the terminal has sixels.
TEST(TerminalQuery, LateAnswerIsNoKeyAndNoTypedText) {
    struct Case {
        const char* what;
        const char* before; // typed before the answer
        const char* after;  // typed after it
    };
    const Case cases[] = {
        {"answer while the picture waits", "", "kab\n"},
        {"answer after the picture's key", "kab", "\n"},
    };
    for (const Case& c : cases) {
        PtyProbe probe;
        ASSERT_TRUE(probe.start("xterm", true,
                                {"mode:-2", "surface", "picture", "key", "mode:-1", "mode:3",
                                 "line", "mode:-2", "surface", "mode:-1"}));
        ASSERT_TRUE(probe.readUntil("\x1b[c")) << c.what;
        ASSERT_TRUE(probe.readUntil("surface=terminal 160x96")) << c.what;
        probe.type(c.before);
        usleep(300 * 1000);
        probe.type("\x1b[?63;1;2;4;6;9;15;22c");
        usleep(100 * 1000);
        probe.type(c.after);
        EXPECT_EQ(probe.wait(), 0) << c.what;
        const std::string& out = probe.out;
        size_t key = out.find("key=");
        ASSERT_NE(key, std::string::npos) << c.what << "\n" << out.substr(0, 400);
        EXPECT_EQ(out.compare(key, 7, "key=107"), 0) << c.what << ": " << out.substr(key, 20);
        EXPECT_NE(out.find("line=[ab]", key), std::string::npos) << c.what << "\n" << out;
        EXPECT_EQ(out.find("?63;"), std::string::npos) << c.what << ": answer shown\n" << out;
        EXPECT_NE(out.find("surface=terminal 800x456", key), std::string::npos) << c.what;
    }
}

// However the answer comes (whole, split at any byte with a slow link's pause, cut off, far too
// long), its bytes are never keys nor echoed, and the keys typed before and after it are the
// two keys, in order. Split after its ESC, the ESC stood alone past a key's gap: that is the
// Escape key, and the rest of the answer is still dropped.
TEST(TerminalQuery, AnAnswerInPiecesIsNeverKeys) {
    const std::string answer = "\x1b[?64;4c";
    struct Case {
        std::string what;
        std::vector<std::string> pieces; // sent 250 ms apart
        int pauseBeforeKeyMs;
        const char* surface;
        const char* keys = "key=97\r\nkey=98\r\n";
        const char* line = "line=[end]";
    };
    std::vector<Case> cases = {{"whole", {answer}, 0, "surface=terminal 800x456"}};
    cases.push_back({"split after its ESC",
                     {answer.substr(0, 1), answer.substr(1)},
                     0,
                     "surface=terminal 800x456",
                     "key=97\r\nkey=27\r\n",
                     "line=[bend]"});
    for (size_t split = 2; split < answer.size(); ++split) {
        cases.push_back({"split after byte " + std::to_string(split),
                         {answer.substr(0, split), answer.substr(split)},
                         0,
                         "surface=terminal 800x456"});
    }
    cases.push_back({"unfinished", {"\x1b[?64;"}, 1500, "surface=terminal 160x96"});
    std::string longAnswer = "\x1b[?";
    while (longAnswer.size() < 5999) {
        longAnswer += "4;";
    }
    cases.push_back(
        {"6,000 bytes", {longAnswer.substr(0, 5999) + "c"}, 0, "surface=terminal 160x96"});
    for (const Case& c : cases) {
        PtyProbe probe;
        ASSERT_TRUE(probe.start(
            "xterm", true,
            {"mode:-2", "surface", "picture", "waitkey", "waitkey", "mode:-1", "mode:3", "line"}));
        ASSERT_TRUE(probe.readUntil("\x1b[c")) << c.what;
        probe.type("a");
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            usleep(i > 0 ? 250 * 1000 : 0);
            probe.type(c.pieces[i]);
        }
        usleep(static_cast<useconds_t>(c.pauseBeforeKeyMs) * 1000);
        probe.type("b");
        std::string keys = c.keys;
        ASSERT_TRUE(probe.readUntil(keys.substr(keys.rfind("key=")))) << c.what;
        probe.type("end\n");
        EXPECT_EQ(probe.wait(), 0) << c.what;
        const std::string& out = probe.out;
        size_t first = out.find("key=");
        ASSERT_NE(first, std::string::npos) << c.what;
        EXPECT_EQ(out.substr(first, keys.size()), keys) << c.what << ": " << out.substr(first, 30);
        EXPECT_NE(out.find(c.surface), std::string::npos) << c.what;
        EXPECT_NE(out.find(c.line), std::string::npos) << c.what;
        EXPECT_EQ(out.find("[?64"), std::string::npos) << c.what << ": answer echoed";
        EXPECT_EQ(out.find("4;4"), std::string::npos) << c.what << ": answer echoed";
    }
}

// keyPressed polled in a loop while the picture waits, as the viewer does: sampled from outside,
// the terminal never echoes until the picture has closed, and echoes again for the line input.
TEST(TerminalQuery, NoEchoForAsLongAsThePictureIsShown) {
    PtyProbe probe;
    ASSERT_TRUE(probe.start("xterm", false,
                            {"mode:-2", "picture", "waitkey", "mode:-1", "mode:3", "line"}));
    ASSERT_TRUE(probe.readUntil("\x1b[c"));
    probe.type("\x1b[?1;2c");
    ASSERT_TRUE(probe.readUntil("\xE2\xA0"));
    int samples = 0;
    int echoing = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < until) {
        ++samples;
        echoing += probe.echoing() ? 1 : 0;
    }
    EXPECT_EQ(echoing, 0) << "echo mode in " << echoing << " of " << samples << " samples";
    probe.type("k");
    ASSERT_TRUE(probe.readUntil("key=107"));
    EXPECT_TRUE(waitUntil([&] { return probe.echoing(); }, 5)) << "line input echoes";
    probe.type("x\n");
    EXPECT_EQ(probe.wait(), 0);
    EXPECT_NE(probe.out.find("line=[x]"), std::string::npos);
}

// The width and height of the first sixel image in the text, in pixels, and the text up to it.
struct SixelImage {
    int width = 0;
    int height = 0;
    std::string before;
};

SixelImage firstSixelImage(const std::string& text) {
    SixelImage image;
    size_t start = text.find("\x1bP");
    size_t data = text.find('q', start);
    size_t end = text.find("\x1b\\", data);
    if (start == std::string::npos || data == std::string::npos || end == std::string::npos) {
        return image;
    }
    image.before = text.substr(0, start);
    int x = 0;
    int bands = 1;
    for (size_t i = data + 1; i < end; ++i) {
        char c = text[i];
        if (c == '#') { // a colour register: digits and semicolons
            while (i + 1 < end && (std::isdigit(static_cast<unsigned char>(text[i + 1])) != 0 ||
                                   text[i + 1] == ';')) {
                ++i;
            }
        } else if (c == '!') {
            size_t digits = i + 1;
            while (std::isdigit(static_cast<unsigned char>(text[i + 1])) != 0) {
                ++i;
            }
            x += std::stoi(text.substr(digits, i + 1 - digits));
            ++i; // the sixel repeated
        } else if (c == '$') {
            x = 0;
        } else if (c == '-') {
            x = 0;
            ++bands;
        } else if (c >= '?' && c <= '~') {
            ++x;
        }
        image.width = std::max(image.width, x);
    }
    image.height = bands * 6;
    return image;
}

// The line input while the answer is still owed (a silent terminal, the picture closed after
// its one second): the terminal echoes nothing, the line's own echo and editing are the
// terminal's settings' (erase, kill, end of file), and an answer inside the line is dropped.
TEST(TerminalQuery, TheLineWhileAnAnswerIsOwedEditsAndEchoesAsTheTerminalWould) {
    struct Case {
        const char* what;
        std::string typed;
        const char* line;
        const char* echo; // what the line showed, after the probe's own output before it
    };
    const Case cases[] = {
        {"plain", "ab\n", "line=[ab]", "ab\r\n"},
        {"erase",
         "ab\x7f"
         "c\n",
         "line=[ac]", "ab\b \bc\r\n"},
        {"kill", "xy\x15z\n", "line=[z]", "xy\b \b\b \bz\r\n"},
        {"a control byte", "a\x01\n", "line=[a\x01]", "a^A\r\n"},
        {"the answer inside the line", "a\x1b[?63;4cb\n", "line=[ab]", "ab\r\n"},
        {"end of file", "\x04", "line=none", ""},
    };
    for (const Case& c : cases) {
        PtyProbe probe;
        ASSERT_TRUE(probe.start("xterm", false,
                                {"mode:-2", "picture", "key", "mode:-1", "say:TEXT", "line"}));
        ASSERT_TRUE(probe.readUntil("\x1b[c")) << c.what;
        probe.type("k");
        ASSERT_TRUE(probe.readUntil("TEXT\r\n")) << c.what;
        EXPECT_FALSE(probe.echoing()) << c.what << ": the terminal's echo is off";
        probe.type(c.typed);
        EXPECT_EQ(probe.wait(), 0) << c.what;
        size_t text = probe.out.find("TEXT\r\n") + 6;
        EXPECT_EQ(probe.out.substr(text, std::string(c.echo).size()), c.echo) << c.what;
        EXPECT_NE(probe.out.find(c.line, text), std::string::npos) << c.what << "\n"
                                                                   << probe.out.substr(text);
        EXPECT_EQ(probe.out.find("?63"), std::string::npos) << c.what << ": answer echoed";
    }
}

// A 1920 by 1080 terminal of 10 by 20 pixel cells that names sixels: the picture is one sixel
// image no larger than the limit the terminal gives (xterm's 1000 by 1000 when it gives none),
// one pixel per pixel, centred on the screen's cells.
TEST(TerminalQuery, TheSixelPictureStaysWithinTheTerminalsLimit) {
    struct Case {
        const char* what;
        std::string answer;
        int width;
        int height;
        const char* cursor; // where the image starts
    };
    const std::string attributes = "\x1b[?63;1;2;4;6;9;15;22c";
    const Case cases[] = {
        {"a limit of 1000 by 1000", "\x1b[?2;0;1000;1000S" + attributes, 1000, 996, "\x1b[2;47H"},
        {"no limit told", attributes, 1000, 996, "\x1b[2;47H"},
        {"the limit refused", "\x1b[?2;3;0S" + attributes, 1000, 996, "\x1b[2;47H"},
        {"a limit of 640 by 480", "\x1b[?2;0;640;480S" + attributes, 640, 480, "\x1b[15;65H"},
        {"a limit beyond the screen", "\x1b[?2;0;4096;4096S" + attributes, 1920, 1056, nullptr},
    };
    for (const Case& c : cases) {
        PtyProbe probe;
        struct winsize size = {54, 192, 1920, 1080};
        ASSERT_TRUE(
            probe.start("xterm", size, {"mode:-2", "surface", "picture", "key", "mode:-1"}));
        ASSERT_TRUE(probe.readUntil("\x1b[c")) << c.what;
        EXPECT_NE(probe.out.find("\x1b[?2;1S"), std::string::npos) << c.what << ": not asked";
        probe.type(c.answer);
        ASSERT_TRUE(probe.readUntil("\x1b\\")) << c.what;
        probe.type("k");
        EXPECT_EQ(probe.wait(), 0) << c.what;
        std::string wanted =
            "surface=terminal " + std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_NE(probe.out.find(wanted), std::string::npos) << c.what;
        SixelImage image = firstSixelImage(probe.out);
        EXPECT_EQ(image.width, c.width) << c.what;
        EXPECT_EQ(image.height, c.height) << c.what;
        if (c.cursor != nullptr) {
            EXPECT_TRUE(image.before.ends_with(c.cursor)) << c.what;
        } else {
            EXPECT_TRUE(image.before.ends_with("\x1b[H")) << c.what << ": from the top left";
        }
    }
}

} // namespace
