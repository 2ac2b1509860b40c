#pragma once
// Runs a built program as a child process and collects what it did.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct RunOptions {
    std::string workingDirectory;                          // empty: the test's own
    std::string standardInput;                             // bytes fed to stdin, then closed
    bool closedInput = false;                              // stdin is /dev/null instead
    std::map<std::string, std::optional<std::string>> env; // set, or unset with nullopt
    double timeoutSeconds = 10;
    // Standard error is a pseudo-terminal of the run's own, in raw mode so that err holds the
    // bytes exactly as the program wrote them to a terminal.
    bool errorOnTerminal = false;
};

struct ProgramResult {
    std::string out;
    std::string err;
    int status = -1;       // exit status, or 128 + signal
    bool timedOut = false; // the child was killed at the time limit
};

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const RunOptions& options = {});

// Path of a program the build put in its bin folder, such as "levplot".
std::string builtProgram(const std::string& name);
// The build's share folder, where the generated Modern.fon lands.
std::string builtShareDir();
// The folder of the modules, under a folder laid out as the build tree (or an install prefix).
std::string moduleFolderUnder(const std::string& top);
// Copies the built program into top/bin, alone: no modules or font beside it unless the test
// puts them there, as laid out in the build tree. Returns the copy's path.
std::string copyBuiltProgram(const std::string& name, const std::string& top);

// Absolute path of a tool on PATH, or "" when it is not installed.
std::string findTool(const std::string& name);

// Polls a condition every few milliseconds until it holds; false after the time limit.
bool waitUntil(const std::function<bool()>& condition, double seconds = 10);
