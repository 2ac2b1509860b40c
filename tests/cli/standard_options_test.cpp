#include "run_program.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <string>
#include <vector>

namespace {

const char* const programs[] = {"levplot", "lvljump", "cheatcfg", "fix16b", "fix15b"};
constexpr size_t consoleColumns = 80;

// Runs a built program in a folder that holds no font and no DOOM.EXE, with no input.
ProgramResult runIn(const TempDir& dir, const std::string& program,
                    const std::vector<std::string>& args) {
    RunOptions options;
    options.workingDirectory = dir.path();
    options.closedInput = true;
    options.env = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
    return runProgram(builtProgram(program), args, options);
}

} // namespace

TEST(StandardOptions, HelpAndVersionComeFirstOnStandardOutput) {
    TempDir dir;
    for (const char* program : programs) {
        ProgramResult help = runIn(dir, program, {"--help"});
        EXPECT_EQ(help.status, 0) << program;
        EXPECT_EQ(help.out.rfind(std::string("usage: ") + program, 0), 0u) << help.out;
        EXPECT_EQ(help.out.back(), '\n') << program;
        EXPECT_EQ(help.err, "") << program;
        // Read on an 80-column console too.
        std::istringstream lines(help.out);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(line.size(), consoleColumns) << program << ": " << line;
        }

        ProgramResult version = runIn(dir, program, {"--version"});
        EXPECT_EQ(version.status, 0) << program;
        EXPECT_EQ(version.out, std::string(program) + " (doomsuite) " SUITE_VERSION "\n");
        EXPECT_EQ(version.err, "") << program;
    }
}

TEST(StandardOptions, AnswerThatCannotBeWrittenFails) {
    TempDir dir;
    for (const char* program : programs) {
        for (const char* option : {"--help", "--version"}) {
            RunOptions options;
            options.workingDirectory = dir.path();
            options.closedInput = true;
            ProgramResult result = runProgram(
                "/bin/sh", {"-c", "exec \"$0\" \"$1\" > /dev/full", builtProgram(program), option},
                options);
            EXPECT_EQ(result.status, 1) << program << " " << option;
        }
    }
}

TEST(StandardOptions, EveryOtherCommandLineIsTheProgramsOwn) {
    TempDir dir;
    writeFileBytes(dir.file("--help"), std::vector<uint8_t>(40, 'x'));
    std::filesystem::copy_file(builtShareDir() + "/Modern.fon", dir.file("Modern.fon"));
    const std::string usage = "usage: LEVPLOT <file.wad>\n";
    const std::string fix16bQuestion = "This program patch DOOM ver 1.6beta";
    struct Case {
        const char* program;
        std::vector<std::string> args;
        std::string out; // what standard output starts with
        std::string err;
    } cases[] = {
        {"levplot", {"--help", "x.wad"}, "", usage},
        {"levplot", {"--help", "--version"}, "", usage},
        {"levplot", {"-h"}, "", "Can't open -h, exiting\n"},
        {"levplot", {"--HELP"}, "", "Can't open --HELP, exiting\n"},
        {"levplot", {"--versions"}, "", "Can't open --versions, exiting\n"},
        {"levplot", {"./--help"}, "", ""}, // no WAD file: ends without a word
        // The skill option is judged by its first two characters; --help means skill 3.
        {"lvljump", {"--help", "x.wad"}, "", "Can't open x.wad, exiting\n"},
        {"lvljump", {"./--help"}, "This is not a .WAD file, exiting\n", ""},
        {"cheatcfg", {"./--help"}, "", "Unknown version of ./--help!!\n"},
        {"cheatcfg", {"--help", "x"}, "", "Can't open DOOM.EXE\n"},
        {"fix16b", {"--help", "x"}, fix16bQuestion, ""},
        {"fix16b", {"-help"}, fix16bQuestion, ""},
    };
    for (const Case& c : cases) {
        ProgramResult result = runIn(dir, c.program, c.args);
        std::string what = std::string(c.program) + " " + c.args[0];
        EXPECT_EQ(result.status, 1) << what;
        EXPECT_EQ(result.out.substr(0, c.out.size()), c.out) << what;
        EXPECT_EQ(result.err, c.err) << what;
    }
}
