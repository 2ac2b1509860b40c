#include "shown_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <pty.h>
#include <string>
#include <unistd.h>

namespace {

// A stream on a terminal of the test's own, and one into a pipe.
struct Streams {
    int master = -1;
    int slave = -1;
    int pipeEnds[2] = {-1, -1};
    FILE* terminal = nullptr;
    FILE* pipe = nullptr;
    Streams() {
        EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(::pipe(pipeEnds), 0);
        terminal = fdopen(slave, "w");
        pipe = fdopen(pipeEnds[1], "w");
    }
    ~Streams() {
        fclose(terminal);
        fclose(pipe);
        close(master);
        close(pipeEnds[0]);
    }
};

// Names and marker bytes as the messages print them: on a terminal every control character
// (C0, DEL, C1 as bytes or, in UTF-8, as code points) and every byte that is not UTF-8 in a UTF-8
// locale is one '?'; into a pipe every byte stays.
TEST(ShownText, ControlsBecomeQuestionMarksOnATerminalOnly) {
    struct Case {
        const char* what;
        std::string text;
        std::string utf8Terminal;
        std::string latinTerminal;
    };
    const Case cases[] = {
        {"a plain name", "MAPS/E1.WAD", "MAPS/E1.WAD", "MAPS/E1.WAD"},
        {"a title change", "a\x1b]0;owned\x07.wad", "a?]0;owned?.wad", "a?]0;owned?.wad"},
        {"clear screen, DEL", "\x1b[2J\x7f", "?[2J?", "?[2J?"},
        {"C1 bytes",
         "E\x9b"
         "2J",
         "E?2J", "E?2J"},
        {"UTF-8 letters", "caf\xc3\xa9", "caf\xc3\xa9", "caf\xc3\xa9"},
        {"U+009B as UTF-8", "x\xc2\x9by", "x?y", "x\xc2?y"},
        {"a byte that is not UTF-8", "\xe9t\xe9", "?t?", "\xe9t\xe9"},
        {"an overlong slash", "\xc0\xaf", "??", "\xc0\xaf"},
        {"a cut sequence", "\xe2\x82", "??", "\xe2?"},
        {"a tab and a line end", "a\tb\n", "a?b?", "a?b?"},
    };
    Streams streams;
    for (const char* locale : {"C.UTF-8", "C"}) {
        setenv("LC_ALL", locale, 1);
        bool utf8 = std::string(locale) == "C.UTF-8";
        for (const Case& c : cases) {
            EXPECT_STREQ(shownText(streams.terminal, c.text.c_str()).text(),
                         (utf8 ? c.utf8Terminal : c.latinTerminal).c_str())
                << c.what << " in " << locale;
            EXPECT_EQ(shownText(streams.pipe, c.text.c_str()).text(), c.text.c_str())
                << c.what << ": the caller's own bytes";
        }
    }
    unsetenv("LC_ALL");
}

// One message shows several names: each shown text keeps its own bytes while it lives, whatever
// is shown after it.
TEST(ShownText, EachValueKeepsItsOwnText) {
    Streams streams;
    setenv("LC_ALL", "C.UTF-8", 1);
    ShownText first = shownText(streams.terminal, "\x1b[2Jfirst.wad");
    ShownText longer = shownText(streams.terminal, std::string(5000, '\x07').c_str());
    ShownText last = shownText(streams.terminal, "E\x9b"
                                                 "1M1");
    EXPECT_STREQ(first.text(), "?[2Jfirst.wad");
    EXPECT_EQ(longer.text(), std::string(5000, '?'));
    EXPECT_STREQ(last.text(), "E?1M1");
    char line[64];
    std::snprintf(line, sizeof line, "No map %s in %s", shownText(streams.terminal, "M\x1b").text(),
                  shownText(streams.terminal, "a\nb.wad").text());
    EXPECT_STREQ(line, "No map M? in a?b.wad");
    unsetenv("LC_ALL");
}

TEST(ShownText, MarkerCharactersAloneAsTheyArePrinted) {
    struct Case {
        char byte;
        char utf8Terminal;
        char latinTerminal;
    };
    const Case cases[] = {
        {'1', '1', '1'},       {'\x1b', '?', '?'}, {'\x9b', '?', '?'},
        {'\xe9', '?', '\xe9'}, {'\x7f', '?', '?'}, {'\0', '?', '?'},
    };
    Streams streams;
    for (const char* locale : {"C.UTF-8", "C"}) {
        setenv("LC_ALL", locale, 1);
        bool utf8 = std::string(locale) == "C.UTF-8";
        for (const Case& c : cases) {
            EXPECT_EQ(shownCharacter(streams.terminal, c.byte),
                      utf8 ? c.utf8Terminal : c.latinTerminal)
                << int(static_cast<unsigned char>(c.byte)) << " in " << locale;
            EXPECT_EQ(shownCharacter(streams.pipe, c.byte), c.byte);
        }
    }
    unsetenv("LC_ALL");
}

} // namespace
