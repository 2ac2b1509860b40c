// The command examples of the README and the manual pages, run as a user types them, each
// against the text its document shows. A document that drifts from the programs fails here.

#include "exe_image.h"
#include "run_program.h"
#include "temp_dir.h"
#include "wad_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The game as shipped refuses cheats in Nightmare mode: the byte its check compares with.
constexpr uint8_t shippedNightmareByte = 4;

const char* const freedoom1 = "/usr/share/games/doom/freedoom1.wad";
const char* const freedoom2 = "/usr/share/games/doom/freedoom2.wad";
const char* const freedm = "/usr/share/games/doom/freedm.wad";

// What a folder must hold before the example runs there.
enum class Setup {
    none,
    exe16beta,   // DOOM.EXE 1.6beta as the game ships it: 9 weapons, 6 keys, no Nightmare cheat
    episodeWad,  // MYLEVEL.WAD whose first map is E2M5, and a stand-in game on PATH
    mapNumberWad, // MYLEVEL.WAD whose first map is MAP07, and a stand-in game on PATH
    freedmZip     // freedm.zip holding Freedoom's FREEDM.WAD, and a stand-in game on PATH
};

struct DocumentExample {
    const char* name;
    const char* document; // under the source tree's top
    const char* command;  // as the README writes it after "$ ", or as a manual page implies it
    Setup setup;
    // A manual page shows output alone, in a .nf block: the block's first line, and its lines
    // are looked for in order among the output's, blanks and tabs alike.
    const char* manualBlock = nullptr;
};

// Every example of the documents that shows what a command prints.
const DocumentExample examples[] = {
    {"DoomTwoMenuAndMap07", "README.md",
     "printf '7\\n\\n\\n0\\n' | build/bin/levplot /usr/share/games/doom/freedoom2.wad", Setup::none},
    {"EpisodeMenuAndE1M1", "README.md",
     "printf '1 1\\n\\n0\\n' | build/bin/levplot /usr/share/games/doom/freedoom1.wad", Setup::none},
    {"PictureExport", "README.md",
     "build/bin/levplot --png out --svg out /usr/share/games/doom/freedoom1.wad", Setup::none},
    {"LaunchEpisodeMap", "README.md", "lvljump -4 MYLEVEL.WAD", Setup::episodeWad},
    {"LaunchMapNumber", "README.md", "lvljump -4 MYLEVEL.WAD", Setup::mapNumberWad},
    {"CheatSettings", "README.md", "printf '18\\nE' | cheatcfg | tail -9", Setup::exe16beta},
    {"FixedPatcher", "README.md", "printf 'y\\n' | fix16b", Setup::exe16beta},
    {"MapTable", "README.md", "build/bin/levplot --list /usr/share/games/doom/freedoom2.wad",
     Setup::none},
    {"LaunchArchive", "README.md", "lvljump -4 freedm.zip", Setup::freedmZip},
    {"ManualPictureLine", "man/levplot.1.in",
     "build/bin/levplot --png out /usr/share/games/doom/freedoom1.wad", Setup::none, "E1M1.png"},
    {"ManualMapTable", "man/levplot.1.in",
     "build/bin/levplot --list /usr/share/games/doom/freedoom2.wad", Setup::none, "Map"},
};

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool isFence(const std::string& line) { return line.rfind("```", 0) == 0; }

// The lines of the fenced block that begins after line `from`, up to its closing fence.
std::vector<std::string> blockAfter(const std::vector<std::string>& lines, size_t from) {
    size_t open = from;
    while (open < lines.size() && !isFence(lines[open])) {
        ++open;
    }
    std::vector<std::string> block;
    for (size_t k = open + 1; k < lines.size() && !isFence(lines[k]); ++k) {
        block.push_back(lines[k]);
    }
    return block;
}

// What the document shows the command printing: the rest of its block, or, where the command
// stands alone in its block, the next block. The nth (from 0) occurrence of the command.
std::vector<std::string> shownOutput(const std::vector<std::string>& lines,
                                     const std::string& command, int occurrence) {
    for (size_t k = 0; k < lines.size(); ++k) {
        if (lines[k] != "$ " + command || occurrence-- > 0) {
            continue;
        }
        std::vector<std::string> rest;
        size_t end = k + 1;
        for (; end < lines.size() && !isFence(lines[end]); ++end) {
            rest.push_back(lines[end]);
        }
        return rest.empty() ? blockAfter(lines, end + 1) : rest;
    }
    ADD_FAILURE() << "the document has no line \"$ " << command << "\"";
    return {};
}

// A manual page's .nf block that begins with the line given, its lines trimmed.
std::vector<std::string> manualBlock(const std::vector<std::string>& lines, const std::string& first) {
    std::vector<std::string> block;
    for (size_t k = 0; k + 1 < lines.size(); ++k) {
        if (lines[k] != ".nf" || lines[k + 1].find_first_not_of(' ') == std::string::npos ||
            lines[k + 1].substr(lines[k + 1].find_first_not_of(' ')).rfind(first, 0) != 0) {
            continue;
        }
        for (size_t m = k + 1; m < lines.size() && lines[m] != ".fi"; ++m) {
            block.push_back(lines[m]);
        }
        return block;
    }
    ADD_FAILURE() << "the manual page has no .nf block beginning " << first;
    return block;
}

// Runs of blanks and tabs as one blank, none at the ends: a manual page sets tabs as blanks.
std::string spacedAlike(const std::string& line) {
    std::string out;
    for (char c : line) {
        bool blank = c == ' ' || c == '\t';
        if (!blank) {
            out += c;
        } else if (!out.empty() && out.back() != ' ') {
            out += ' ';
        }
    }
    if (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

// Each of the block's lines among the output's, in order.
bool holdsInOrder(const std::vector<std::string>& block, const std::vector<std::string>& got) {
    size_t g = 0;
    for (const std::string& line : block) {
        while (g < got.size() && spacedAlike(got[g]) != spacedAlike(line)) {
            ++g;
        }
        if (g == got.size()) {
            return false;
        }
        ++g;
    }
    return true;
}

// A "..." line of the document stands for any number of lines, none included.
bool matches(const std::vector<std::string>& shown, size_t s, const std::vector<std::string>& got,
             size_t g) {
    if (s == shown.size()) {
        return g == got.size();
    }
    if (shown[s] == "...") {
        for (size_t skip = g; skip <= got.size(); ++skip) {
            if (matches(shown, s + 1, got, skip)) {
                return true;
            }
        }
        return false;
    }
    return g < got.size() && shown[s] == got[g] && matches(shown, s + 1, got, g + 1);
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string sourceTop() {
    return std::filesystem::path(SUITE_SOURCE_DIR).lexically_normal().string();
}

// The build tree this test belongs to, as the documents name it from the tree's top.
std::string buildTop() {
    return std::filesystem::path(builtProgram("levplot")).parent_path().parent_path().string();
}

void writeStandInGame(const std::string& folder) {
    std::string game = folder + "/doom";
    std::ofstream(game) << "#!/bin/sh\ncat >/dev/null\nexit 0\n";
    std::filesystem::permissions(game, std::filesystem::perms(0755));
}

// Readies the folder; returns the folder to put first on PATH ("" for none).
std::string prepare(Setup setup, const TempDir& work) {
    if (setup == Setup::exe16beta) {
        writeFileBytes(work.file("DOOM.EXE"), makeExeImage(exe16beta, 9, 6, shippedNightmareByte));
    }
    if (setup == Setup::freedmZip) {
        std::filesystem::create_directory(work.file("game"));
        std::filesystem::copy_file(freedm, work.file("FREEDM.WAD"));
        RunOptions zipping;
        zipping.workingDirectory = work.path();
        zipping.closedInput = true;
        EXPECT_EQ(runProgram(findTool("zip"), {"-q", "freedm.zip", "FREEDM.WAD"}, zipping).status, 0);
        std::filesystem::remove(work.file("FREEDM.WAD"));
        writeStandInGame(work.file("game"));
        return work.file("game") + ":";
    }
    if (setup == Setup::episodeWad || setup == Setup::mapNumberWad) {
        const char* marker = setup == Setup::episodeWad ? "E2M5" : "MAP07";
        EXPECT_TRUE(WadWriter().map(marker, {}, {}, {}).write(work.file("MYLEVEL.WAD")));
        std::filesystem::create_directory(work.file("game"));
        writeStandInGame(work.file("game"));
        return work.file("game") + ":";
    }
    return "";
}

class DocumentExamples : public testing::TestWithParam<DocumentExample> {
  protected:
    void SetUp() override {
        for (const char* wad : {freedoom1, freedoom2, freedm}) {
            if (!std::filesystem::exists(wad)) {
                GTEST_SKIP() << wad << " is not installed (packages freedoom, freedm)";
            }
        }
        if (GetParam().setup == Setup::freedmZip && findTool("zip").empty()) {
            GTEST_SKIP() << "zip is not installed (package zip)";
        }
    }
};

TEST_P(DocumentExamples, PrintWhatTheDocumentShows) {
    const DocumentExample& example = GetParam();
    std::vector<std::string> document = readLines(sourceTop() + "/" + example.document);
    int occurrence = 0;
    for (const DocumentExample& earlier : examples) {
        if (std::string(earlier.name) == example.name) {
            break;
        }
        occurrence += std::string(earlier.command) == example.command ? 1 : 0;
    }
    std::vector<std::string> shown = example.manualBlock != nullptr
                                         ? manualBlock(document, example.manualBlock)
                                         : shownOutput(document, example.command, occurrence);
    ASSERT_FALSE(shown.empty());

    // The tree's top as the user's folder: build/ is this test's build tree.
    TempDir work;
    std::filesystem::create_directory_symlink(buildTop(), work.file("build"));
    RunOptions run;
    run.workingDirectory = work.path();
    run.closedInput = true;
    run.timeoutSeconds = 60;
    run.env["PATH"] = prepare(example.setup, work) + buildTop() + "/bin:/usr/bin:/bin";
    run.env["DISPLAY"] = std::nullopt;
    run.env["WAYLAND_DISPLAY"] = std::nullopt;
    run.env["DOOMWADDIR"] = std::nullopt;
    run.env["DOOMWADPATH"] = std::nullopt;
    ProgramResult result =
        runProgram("/bin/sh", {"-c", std::string("exec 2>&1; ") + example.command}, run);
    std::vector<std::string> got = splitLines(result.out);
    bool agree = example.manualBlock != nullptr ? holdsInOrder(shown, got) : matches(shown, 0, got, 0);
    EXPECT_TRUE(agree) << example.document << " shows:\n"
                                           << testing::PrintToString(shown) << "\nthe run printed:\n"
                                           << result.out;
}

INSTANTIATE_TEST_SUITE_P(Documents, DocumentExamples, testing::ValuesIn(examples),
                         [](const testing::TestParamInfo<DocumentExample>& test) {
                             return std::string(test.param.name);
                         });

} // namespace
