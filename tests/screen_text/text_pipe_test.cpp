// The screen component behind pipes: only the programs' texts come out, and every key is the
// next byte of the standard input stream that the menus read too.

#include "run_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Environment of a run with no display, so graphics falls back to the off-screen buffer.
RunOptions pipeOptions(const std::string& input, const char* term = "xterm-256color") {
    RunOptions options;
    options.standardInput = input;
    options.env["TERM"] = term == nullptr ? std::nullopt : std::optional<std::string>(term);
    options.env["DISPLAY"] = std::nullopt;
    options.env["WAYLAND_DISPLAY"] = std::nullopt;
    return options;
}

ProgramResult probe(const std::vector<std::string>& ops, const RunOptions& options) {
    return runProgram(SCREEN_PROBE, ops, options);
}

TEST(TextPipe, OutputHoldsOnlyTheTextsWhateverTheTerminalType) {
    const std::vector<std::string> ops = {"mode:3",  "rows:-1", "bg:1",    "clear:0", "say:Hello",
                                          "rows:25", "mode:-2", "picture", "mode:-1", "bg:1",
                                          "clear:0", "put:end", "mode:-1", "mode:3"};
    for (const char* term : {"xterm-256color", "tmux-256color", "no-such-terminal", "dumb"}) {
        ProgramResult result = probe(ops, pipeOptions("", term));
        EXPECT_EQ(result.status, 0) << term;
        EXPECT_EQ(result.out, "Hello\nend") << term;
        EXPECT_EQ(result.err, "") << term;
    }
    ProgramResult noTerm = probe(ops, pipeOptions("", nullptr));
    EXPECT_EQ(noTerm.out, "Hello\nend");
}

TEST(TextPipe, KeysAreBytesOfTheStreamTheMenusRead) {
    ProgramResult result =
        probe({"scan", "key", "key", "pressed", "key", "line", "line", "key", "pressed", "key"},
              pipeOptions("7 xy\nrest\n"));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "scan=7\n"
                          "key=32\n"
                          "key=120\n"
                          "pressed=1\n"
                          "key=121\n"
                          "line=[]\n"
                          "line=[rest]\n"
                          "key=-1\n"
                          "pressed=1\n"
                          "key=-1\n");
}

TEST(TextPipe, KeyWaitsOnEndedInputReturnAtOnce) {
    RunOptions closed = pipeOptions("");
    closed.closedInput = true;
    for (const RunOptions& options : {pipeOptions(""), closed}) {
        ProgramResult result = probe({"key", "pressed", "waitkey", "key", "line", "scan"}, options);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.out, "key=-1\npressed=1\nkey=-1\nkey=-1\nline=none\nscan=none\n");
    }
}

TEST(TextPipe, KeyWaitsTakeNoBytesBeyondTheKey) {
    // Bytes with the high bit and escape bytes are single keys here, one byte each.
    ProgramResult result =
        probe({"key", "key", "key", "key", "line"}, pipeOptions("\x1b[A\xc3\xa9tail\n"));
    EXPECT_EQ(result.out, "key=27\nkey=91\nkey=65\nkey=195\nline=[\xa9tail]\n");
}

TEST(TextPipe, KeyPressedOnAnOpenEmptyInputSleepsInsteadOfSpinning) {
    ProgramResult result = probe({"hold-stdin", "spin:100"}, pipeOptions(""));
    int keys = -1;
    long cpu = -1;
    long wall = -1;
    ASSERT_EQ(sscanf(result.out.c_str(), "spin keys=%d cpu-ms=%ld wall-ms=%ld", &keys, &cpu, &wall),
              3)
        << result.out;
    EXPECT_EQ(keys, 0);
    EXPECT_GT(wall, 0);
    EXPECT_LT(cpu * 2, wall) << "keyPressed burns the processor while it waits";
}

} // namespace
