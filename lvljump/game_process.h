#pragma once
// Finding and running the game as a child process, without a shell.

#include <cstdint>
#include <string>
#include <vector>

// Appends the folders of a colon-separated list (null: none). An empty entry is the current
// folder when emptyIsCurrentFolder, as in PATH, and is passed over otherwise.
void appendSearchList(std::vector<std::string>& folders, const char* list,
                      bool emptyIsCurrentFolder);

// Where the game is looked for, in order: each folder of pathVariable (null means no PATH), then
// /usr/games, where Debian installs it and which root's PATH lacks. The current folder is only
// searched where PATH names it: a folder of downloaded files must not bring its own game.
std::vector<std::string> gameSearchFolders(const char* pathVariable);

// The first folder/name that is an executable file (folders and files without execute
// permission are passed over); empty when there is none.
std::string findProgram(const std::string& name, const std::vector<std::string>& folders);

// Runs arguments[0], looked for in folders, with arguments (null-terminated) as its argument
// list and input on its standard input, then closed; waits for it, passing on SIGTERM and SIGHUP
// while it runs. Returns its exit status, or 128 + the signal that ended it; -1 after one line on
// standard error when it cannot be found or started.
int16_t runGame(const char* const arguments[], const char* input,
                const std::vector<std::string>& folders);
