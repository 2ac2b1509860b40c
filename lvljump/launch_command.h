#pragma once
// The game's command line: the text the length rule measures and the argument list the game is
// started with, both joined from one table of pieces; the skill, and the game's main data.

#include "first_map.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int skillTextSize = 2;
inline constexpr size_t launchCommandSize = 130;
// The longest command line that is started.
inline constexpr size_t longestLaunchCommand = 121;

// One skill digit, "3" until the skill option sets it.
extern char skillText[skillTextSize];
// The game the line starts, doom until chooseGame picks another (game_choice.h).
extern const char* gameProgram;

// "-1" to "-5", judged by the first two characters only, sets skillText; anything else leaves it.
void applySkillOption(const char* option);

// Joins "echo KRVX | ", gameProgram, " -file ", the WAD argument, " -warp ", warpText, " -skill "
// and skillText: with doom, 42 characters and the name for an episode map, 41 for a map number
// ("-warp 07").
// A WAD argument beginning with '-' is given as "./" and the argument, the same file, so that
// the game takes it for one; every other name as typed.
// A line too long for the buffer is cut at its end, never written beyond it.
void buildLaunchCommand(char (&commandLine)[launchCommandSize], const char* wadArgument);
// The same with several WAD arguments after "-file", blank-separated in their order.
void buildLaunchCommand(char (&commandLine)[launchCommandSize],
                        const std::vector<std::string>& wadArguments);

// Where the game's main data is looked for, in order: doomWadDir, each folder of doomWadPath
// (colon-separated, empty entries passed over), the two system folders, then the user's own
// under home. Null or empty values add nothing.
std::vector<std::string> mainDataFolders(const char* doomWadDir, const char* doomWadPath,
                                         const char* home);

// The first regular file of the numbering's game in the first folder that holds one, the names
// in order and in any letter case: doom.wad, doom1.wad, freedoom1.wad for episode maps;
// doom2.wad, plutonia.wad, tnt.wad, freedoom2.wad for map numbers. Empty when no folder does.
std::string findMainData(const std::vector<std::string>& folders, MapNumbering numbering);

// Starts the pipeline the command line describes and waits for it: the game with its options as
// separate arguments (the WAD argument as in the command line, warpText's words, skillText) and the
// fixed word on its input; no shell is involved, so nothing in a file name or a map name is
// interpreted. After those options the game gets -iwad and its main data: the WAD itself when
// wadIsIwad, else what findMainData finds for warpNumbering along the game's own variables; nothing
// when there is none. Returns the game's exit status (128 + signal when a signal ended it), or -1
// when the line is longer than longestLaunchCommand (nothing runs, nothing is said) or the game
// cannot be found or started (one line on standard error says what failed). Before the game
// starts, sayMapFormat names a first map that not every game plays.
int16_t runCommandLine(const char* commandLine, const char* wadArgument, bool wadIsIwad);
// The same with several WAD arguments, and iwad as the main data (null: what findMainData finds).
int16_t runCommandLine(const char* commandLine, const std::vector<std::string>& wadArguments,
                       const char* iwad);
