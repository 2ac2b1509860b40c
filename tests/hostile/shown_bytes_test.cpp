// Bytes from files and paths in the programs' messages, written to a terminal: every control
// byte (C0, DEL, C1) reaches it as '?', so no file retitles, clears or moves the terminal; into a
// pipe the same message keeps every byte.
#include "program_folder.h"
#include "run_program.h"
#include "temp_dir.h"
#include "wad_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// What a terminal in the "C" locale is shown of text: each control byte as '?'.
std::string asShown(const std::string& text) {
    std::string shown;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        bool control = byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte <= 0x9F);
        shown += control && c != '\n' ? '?' : c;
    }
    return shown;
}

bool holdsControls(const std::string& text) {
    return asShown(text) != text;
}

// The run's standard error once into a pipe and once on a terminal, in the "C" locale.
struct BothErrors {
    ProgramResult piped;
    ProgramResult shown;
};

BothErrors runBothWays(const std::string& program, const std::vector<std::string>& args,
                       RunOptions options) {
    options.env["LC_ALL"] = "C";
    BothErrors runs;
    runs.piped = runProgram(program, args, options);
    options.errorOnTerminal = true;
    runs.shown = runProgram(program, args, options);
    return runs;
}

void expectShownOnTerminal(const BothErrors& runs, const std::string& what) {
    EXPECT_TRUE(holdsControls(runs.piped.err)) << what << ": the message carries no such bytes\n"
                                               << runs.piped.err;
    EXPECT_EQ(runs.shown.err, asShown(runs.piped.err)) << what;
    EXPECT_EQ(runs.shown.status, runs.piped.status) << what;
}

} // namespace

// A TEXTMAP's tokens in its fault message: a string where a name belongs, keys and values
// holding ESC, CSI and C1 bytes.
TEST(ShownBytes, TextmapTokensInTheFaultMessage) {
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"a retitling, clearing string as a key", "\"\x1b]0;PWNED\x07\x1b[2J\" = 1;\n"},
        {"CSI and C1 bytes in a key", "thing { \x1b[31mx\x9b"
                                      "2J = 1; }\n"},
        {"cursor home and NEL in a name without a value", "\x1b[H\x85top;\n"},
        {"DEL and a bell in a block's name", "\x7f\x07block }\n"},
    };
    for (const Case& c : cases) {
        ProgramFolder folder;
        writeFileBytes(folder.dir.file("t.wad"), WadWriter().textMap("MAP01", c.text).bytes());
        BothErrors runs =
            runBothWays(builtProgram("levplot"), {"--svg", "svg", "t.wad"}, folder.options(""));
        EXPECT_EQ(runs.piped.err.rfind("Can't read MAP01: TEXTMAP line ", 0), 0u)
            << c.what << ": " << runs.piped.err;
        EXPECT_EQ(runs.piped.status, 1) << c.what;
        expectShownOnTerminal(runs, c.what);
    }
}

// The module loader's message names the program's own folder, which the user may have unpacked
// anywhere, and the loader's words name it again.
TEST(ShownBytes, ModulePathInTheLoadMessage) {
    ProgramFolder folder;
    std::string top = folder.dir.file("\x1b]0;PWNED\x07\x1b[2J\x9b"
                                      "31m");
    std::filesystem::create_directories(top);
    std::string program = copyBuiltProgram("levplot", top);
    writeFileBytes(folder.dir.file("t.wad"),
                   WadWriter().map("E1M1", encodeThings({{50, 50, 0, 1, 7}}), {}, {}).bytes());
    BothErrors runs = runBothWays(program, {"--png", "png", "t.wad"}, folder.options(""));
    EXPECT_EQ(runs.piped.err.rfind("Can't load " + top + "/", 0), 0u) << runs.piped.err;
    EXPECT_NE(runs.piped.err.find(": " + top + "/"), std::string::npos)
        << "the loader's words name the path: " << runs.piped.err;
    EXPECT_EQ(runs.piped.status, 1);
    expectShownOnTerminal(runs, "module path");
}
