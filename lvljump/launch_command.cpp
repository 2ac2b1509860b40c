#include "launch_command.h"

#include "first_map.h"
#include "game_choice.h"
#include "game_process.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <iterator>
#include <strings.h>
#include <sys/stat.h>
#include <utility>

char skillText[skillTextSize] = "3";
const char* gameProgram = doomGame;

namespace {

// Where a piece of the game's command line comes from.
enum class PieceSource : uint8_t { game, word, wadArgument, warp, skill };

struct LaunchPiece {
    PieceSource source;
    const char* word; // the text of a fixed word; null for the others
};

// The game and its options in order: blanks join their words in the command text, and each word
// is one argument of the game.
const LaunchPiece gamePieces[] = {
    {PieceSource::game, nullptr},        {PieceSource::word, "-file"},
    {PieceSource::wadArgument, nullptr}, {PieceSource::word, "-warp"},
    {PieceSource::warp, nullptr},        {PieceSource::word, "-skill"},
    {PieceSource::skill, nullptr},
};

// The word the game reads on its standard input, after "echo" in the command text.
constexpr const char* inputWord = "KRVX";

// The episode games' main data, registered, shareware, free; never a Doom II file, which has no
// episode maps to warp to.
const char* const episodeDataNames[] = {"doom.wad", "doom1.wad", "freedoom1.wad"};
// Doom II's and the two Final Doom games', then the free one: the games of MAPxx maps.
const char* const mapNumberDataNames[] = {"doom2.wad", "plutonia.wad", "tnt.wad", "freedoom2.wad"};

struct MainDataNames {
    const char* const* names;
    size_t count;
};

MainDataNames mainDataNames(MapNumbering numbering) {
    if (numbering == MapNumbering::mapNumber) {
        return {mapNumberDataNames, std::size(mapNumberDataNames)};
    }
    return {episodeDataNames, std::size(episodeDataNames)};
}

const char* const systemDataFolders[] = {"/usr/share/games/doom", "/usr/local/share/games/doom"};

// The game reads a word beginning with '-' as an option: such a name is given as the same file
// in the current folder, which is the one the launcher opened.
std::string gameFileName(const char* wadArgument) {
    return wadArgument[0] == '-' ? std::string("./") + wadArgument : std::string(wadArgument);
}

// A map number is one word; an episode and mission are two, taken apart by position since
// either character may itself be a blank.
std::vector<std::string> warpWords() {
    if (warpNumbering == MapNumbering::mapNumber) {
        return {warpText};
    }
    return {std::string(1, warpText[0]), std::string(1, warpText[2])};
}

std::vector<std::string> gameFileNames(const std::vector<std::string>& wadArguments) {
    std::vector<std::string> names;
    for (const std::string& wad : wadArguments) {
        names.push_back(gameFileName(wad.c_str()));
    }
    return names;
}

std::vector<std::string> pieceWords(const LaunchPiece& piece,
                                    const std::vector<std::string>& wadArguments) {
    switch (piece.source) {
    case PieceSource::game:
        return {gameProgram};
    case PieceSource::word:
        return {piece.word};
    case PieceSource::wadArgument:
        return gameFileNames(wadArguments);
    case PieceSource::warp:
        return warpWords();
    case PieceSource::skill:
        return {skillText};
    }
    return {};
}

std::vector<std::string> gameWords(const std::vector<std::string>& wadArguments) {
    std::vector<std::string> words;
    for (const LaunchPiece& piece : gamePieces) {
        for (std::string& word : pieceWords(piece, wadArguments)) {
            words.push_back(std::move(word));
        }
    }
    return words;
}

std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) {
        return names;
    }
    while (const dirent* entry = readdir(listing)) {
        names.emplace_back(entry->d_name);
    }
    closedir(listing);
    return names;
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string findMainDataIn(const std::string& folder, MainDataNames wanted) {
    std::vector<std::string> entries = folderEntries(folder);
    for (size_t i = 0; i < wanted.count; ++i) {
        const char* name = wanted.names[i];
        for (const std::string& entry : entries) {
            std::string path = folder + "/" + entry;
            if (strcasecmp(entry.c_str(), name) == 0 && isRegularFile(path)) {
                return path;
            }
        }
    }
    return {};
}

} // namespace

void applySkillOption(const char* option) {
    if (option[0] == '-' && option[1] >= '1' && option[1] <= '5') {
        skillText[0] = option[1];
    }
}

void buildLaunchCommand(char (&commandLine)[launchCommandSize], const char* wadArgument) {
    buildLaunchCommand(commandLine, std::vector<std::string>{wadArgument});
}

void buildLaunchCommand(char (&commandLine)[launchCommandSize],
                        const std::vector<std::string>& wadArguments) {
    std::string text = std::string("echo ") + inputWord + " |";
    for (const std::string& word : gameWords(wadArguments)) {
        text += " " + word;
    }
    std::snprintf(commandLine, sizeof commandLine, "%s", text.c_str());
}

std::vector<std::string> mainDataFolders(const char* doomWadDir, const char* doomWadPath,
                                         const char* home) {
    std::vector<std::string> folders;
    if (doomWadDir != nullptr && doomWadDir[0] != '\0') {
        folders.emplace_back(doomWadDir);
    }
    appendSearchList(folders, doomWadPath, false);
    folders.insert(folders.end(), std::begin(systemDataFolders), std::end(systemDataFolders));
    if (home != nullptr && home[0] != '\0') {
        folders.push_back(std::string(home) + "/.local/share/games/doom");
    }
    return folders;
}

std::string findMainData(const std::vector<std::string>& folders, MapNumbering numbering) {
    for (const std::string& folder : folders) {
        std::string path = findMainDataIn(folder, mainDataNames(numbering));
        if (!path.empty()) {
            return path;
        }
    }
    return {};
}

int16_t runCommandLine(const char* commandLine, const char* wadArgument, bool wadIsIwad) {
    return runCommandLine(commandLine, std::vector<std::string>{wadArgument},
                          wadIsIwad ? wadArgument : nullptr);
}

int16_t runCommandLine(const char* commandLine, const std::vector<std::string>& wadArguments,
                       const char* iwad) {
    if (std::strlen(commandLine) > longestLaunchCommand) {
        return -1;
    }
    std::vector<std::string> words = gameWords(wadArguments);
    std::string mainData =
        iwad != nullptr
            ? gameFileName(iwad)
            : findMainData(mainDataFolders(std::getenv("DOOMWADDIR"), std::getenv("DOOMWADPATH"),
                                           std::getenv("HOME")),
                           warpNumbering);
    if (!mainData.empty()) {
        words.insert(words.end(), {"-iwad", mainData});
    }
    std::vector<const char*> arguments;
    for (const std::string& word : words) {
        arguments.push_back(word.c_str());
    }
    arguments.push_back(nullptr);
    sayMapFormat(firstMap, gameProgram);
    std::string input = std::string(inputWord) + "\n";
    return runGame(arguments.data(), input.c_str(), gameSearchFolders(std::getenv("PATH")));
}
