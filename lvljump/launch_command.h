#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr size_t launchCommandSize = 130;
// The longest command line that is started.
inline constexpr size_t longestLaunchCommand = 121;

// Joins "echo KRVX | doom -file ", the WAD argument, " -warp ", warpText, " -skill " and
// skillText. A line too long for the buffer is cut at its end, never written beyond it.
void buildLaunchCommand(char (&commandLine)[launchCommandSize], const char* wadArgument);

// Starts the pipeline the command line describes and waits for it: the game with its options as
// separate arguments (the WAD argument as given, warpText, skillText) and the fixed word on its
// input; no shell is involved, so nothing in a file name or a map name is ever interpreted.
// Returns the game's exit status (128 + signal when a signal ended it), or -1 when the line is
// longer than longestLaunchCommand (nothing runs, nothing is said) or the game cannot be found or
// started (one line on standard error says what failed).
int16_t runCommandLine(const char* commandLine, const char* wadArgument);
