#pragma once
// The names the WADs of an archive are written under for the game.

#include <string>
#include <vector>

// One file name per member, in order: the last part of its name, with a leading '-' (which the
// game would take for an option) and each control byte made '_', and a name that came before,
// in any letter case, told apart by "~2", "~3", ... before its last four characters (".wad").
std::vector<std::string> extractedNames(const std::vector<std::string>& memberNames);
