#include "levplot_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

const std::string sha256Program = "/usr/bin/sha256sum";

const std::string menuHead = "Maps in this file (";
const std::string prompt = "\nSelect Episode and Mission to draw map on: (or 0 to Quit) ";
const std::string mapNumberPrompt = "\nSelect Map to draw: (or 0 to Quit) ";
// The end of either menu's prompt.
const std::string promptEnd = "(or 0 to Quit) ";

const char* const rowNames[30] = {
    "Player1",
    "Player2",
    "Player3",
    "Player4",
    "Deathmatch Start",
    "Shotgun",
    "Chaingun",
    "Rocket Launcher",
    "Plasma Gun",
    "Chainsaw",
    "BFG 9000",
    "Shells",
    "Ammo clip",
    "Rocket",
    "Energy cell",
    "Box of shells",
    "Box of Ammo",
    "Box of rockets",
    "Energy pack",
    "Backpack",
    "Trooper",
    "Sargent",
    "Imp",
    "Spector",
    "Demon",
    "Lost Soul",
    "Cacodemon",
    "Baron",
    "Cyber Demon",
    "Spider Boss",
};

const char* const doom2RowNames[12] = {
    "Super Shotgun",  "Megasphere",     "Arch-Vile",      "Chaingunner",
    "Revenant",       "Mancubus",       "Arachnotron",    "Hell Knight",
    "Pain Elemental", "Wolfenstein SS", "Commander Keen", "Boss Brain",
};

std::string statisticsRow(const std::string& name, const ThingCounts& counts) {
    auto found = counts.find(name);
    std::array<int, 3> c = found == counts.end() ? std::array<int, 3>{0, 0, 0} : found->second;
    std::string text = name + std::string(20 - name.size(), ' ');
    for (int n : c) {
        text += "\t" + std::to_string(n);
    }
    return text + "\n";
}

// The column heads and the 30 rows with their blank lines; Doom II's 12 and a blank line after.
std::string statisticsTable(const ThingCounts& counts, bool doom2Rows) {
    std::string text = "                    \t1,2\t3\t4\n";
    for (int row = 0; row < 30; ++row) {
        text += statisticsRow(rowNames[row], counts);
        if (row == 4 || row == 10 || row == 19 || row == 29) {
            text += "\n";
        }
    }
    if (doom2Rows) {
        for (const char* name : doom2RowNames) {
            text += statisticsRow(name, counts);
        }
        text += "\n";
    }
    return text;
}

} // namespace

bool isRelease(const std::string& path, const std::string& sha256, std::string& why) {
    if (!std::filesystem::exists(path)) {
        why = path + " is not installed (package freedoom)";
        return false;
    }
    ProgramResult sum = runProgram(sha256Program, {path});
    EXPECT_EQ(sum.status, 0) << sha256Program << " could not read " << path;
    std::string found = sum.out.substr(0, sha256.size());
    why = path + " is another release (SHA-256 " + found + "); the figures here are those of " +
          sha256;
    return sum.status == 0 && found == sha256;
}

RunOptions viewerOptions(const std::string& folder, const std::string& input) {
    RunOptions options;
    options.workingDirectory = folder;
    options.standardInput = input;
    options.closedInput = input.empty();
    options.env["DISPLAY"] = std::nullopt;
    options.env["WAYLAND_DISPLAY"] = std::nullopt;
    options.env["SDL_VIDEODRIVER"] = "dummy";
    options.env["TERM"] = "xterm-256color";
    return options;
}

void copyLabelFont(const std::string& folder) {
    std::filesystem::copy_file(builtShareDir() + "/Modern.fon", folder + "/Modern.fon",
                               std::filesystem::copy_options::skip_existing);
}

ProgramResult runViewerProgram(const std::vector<std::string>& args, const RunOptions& options) {
    return runProgram(builtProgram("levplot"), args, options);
}

ProgramResult runViewerIn(const std::string& folder, const std::vector<std::string>& args,
                          const std::string& input) {
    return runViewerProgram(args, viewerOptions(folder, input));
}

void runViewer(ViewerRun& run, const Bytes& wad, const std::string& input,
               const std::vector<std::string>& args) {
    copyLabelFont(run.dir.path());
    writeFileBytes(run.dir.file("t.wad"), wad);
    run.result = runViewerIn(run.dir.path(), args, input);
}

ExportFolder::ExportFolder() {
    copyLabelFont(dir.path());
}

ProgramResult ExportFolder::run(const std::vector<std::string>& args, double timeout) const {
    RunOptions options = viewerOptions(dir.path(), "");
    options.timeoutSeconds = timeout;
    return runViewerProgram(args, options);
}

std::string expectedMenu(const std::string& fileName, const std::vector<std::string>& maps) {
    std::string text = menuHead + fileName + ")\nMission\t\tEpisode 1\tEpisode 2\tEpisode 3\n";
    for (char mission = '1'; mission <= '9'; ++mission) {
        text += std::string("   ") + mission + "\t\t";
        for (char episode = '1'; episode <= '3'; ++episode) {
            std::string name = std::string("E") + episode + "M" + mission;
            bool present = std::find(maps.begin(), maps.end(), name) != maps.end();
            text += present ? "   X\t\t" : "   -\t\t";
        }
        text += "\n";
    }
    return text + prompt;
}

std::vector<std::string> menuPasses(const std::string& out) {
    size_t next = out.find(menuHead);
    std::vector<std::string> passes{out.substr(0, next)};
    while (next != std::string::npos) {
        size_t following = out.find(menuHead, next + 1);
        passes.push_back(out.substr(next, following == std::string::npos ? std::string::npos
                                                                         : following - next));
        next = following;
    }
    return passes;
}

std::string afterMenu(const std::string& pass) {
    size_t at = pass.find(promptEnd);
    return at == std::string::npos ? "" : pass.substr(at + promptEnd.size());
}

std::string statisticsIn(const std::string& pass) {
    size_t at = pass.find("Stats for");
    return at == std::string::npos ? "" : pass.substr(at);
}

std::string locatorIn(const std::string& pass) {
    std::string after = afterMenu(pass);
    size_t at = after.find("Searching");
    if (at == std::string::npos) {
        return "";
    }
    return after.substr(at, after.find("Stats for") - at);
}

std::string expectedStatistics(int episode, int mission, long things, const ThingCounts& counts) {
    return "Stats for Episode: " + std::to_string(episode) + ", Level: " + std::to_string(mission) +
           ". Number of Things: " + std::to_string(things) + "\n" + statisticsTable(counts, false);
}

std::string expectedMapNumberStatistics(int number, long things, const ThingCounts& counts) {
    return "Stats for Map: " + std::to_string(number) +
           ". Number of Things: " + std::to_string(things) + "\n" + statisticsTable(counts, true);
}

std::string expectedNamedStatistics(const std::string& name, long things,
                                    const ThingCounts& counts) {
    return "Stats for Map: " + name + ". Number of Things: " + std::to_string(things) + "\n" +
           statisticsTable(counts, false);
}

std::string expectedMapNumberMenu(const std::string& fileName, const std::vector<int>& maps) {
    int highest = maps.empty() ? 1 : *std::max_element(maps.begin(), maps.end());
    std::string text = menuHead + fileName + ")\n";
    for (int block = 0; block <= (highest - 1) / 32; ++block) {
        text += block > 0 ? "\n" : "";
        for (int row = 1; row <= 8 && block * 32 + row <= 99; ++row) {
            for (int column = 0; column < 4 && block * 32 + 8 * column + row <= 99; ++column) {
                int n = block * 32 + 8 * column + row;
                bool present = std::find(maps.begin(), maps.end(), n) != maps.end();
                text += std::string("   ") + char('0' + n / 10) + char('0' + n % 10) + " " +
                        (present ? "X" : "-") + "\t\t";
            }
            text += "\n";
        }
    }
    return text + mapNumberPrompt;
}

std::string firstLines(const std::string& text, int n) {
    size_t end = 0;
    for (int i = 0; i < n && end != std::string::npos; ++i) {
        end = text.find('\n', end);
        end = end == std::string::npos ? end : end + 1;
    }
    return text.substr(0, end);
}

std::vector<std::string> passOutcomes(const std::string& out) {
    const std::string searching = "Searching for LevelID: ";
    std::vector<std::string> outcomes;
    std::vector<std::string> passes = menuPasses(out);
    for (size_t i = 1; i < passes.size(); ++i) {
        std::string locator = locatorIn(passes[i]);
        std::string stats = statisticsIn(passes[i]);
        if (locator.empty() || stats.empty()) {
            outcomes.push_back(afterMenu(passes[i]));
            continue;
        }
        std::string map = locator.substr(searching.size(), locator.find("...") - searching.size());
        if (map.size() == 4 && map[0] == 'E' && map[2] == 'M') {
            std::string head =
                std::string("Stats for Episode: ") + map[1] + ", Level: " + map[3] + ".";
            EXPECT_EQ(stats.rfind(head, 0), 0u) << stats;
        }
        outcomes.push_back("view " + map);
    }
    return outcomes;
}
