#pragma once
// Runs of a built program that a plain run cannot give: watched for memory, driven line by
// line, or stopped by a tracer at a chosen system call.

#include "run_program.h"

#include <string>
#include <sys/types.h>
#include <vector>

struct WatchedResult {
    ProgramResult result; // out holds at most the first 64 KiB
    long peakKb = -1;     // the most resident memory the program held
    bool stoppedByTest = false;
};

// Runs with standard input read from inputPath. A program still running once it has written
// outputEnough bytes is measured and killed: it was going on without end.
WatchedResult runWatchingMemory(const std::string& program, const std::vector<std::string>& args,
                                const std::string& folder, const std::string& inputPath,
                                size_t outputEnough);

// A program whose input the test types while it runs.
struct Conversation {
    pid_t pid = -1;
    int in = -1, out = -1, err = -1;
    ProgramResult result;

    Conversation(const std::string& program, const std::vector<std::string>& args,
                 const std::string& folder);
    ~Conversation();
    // Reads the output until it holds text; false when the program ended or went quiet first.
    bool waitFor(const std::string& text);
    void send(const std::string& text);
    // Closes the input and collects the rest and the status.
    ProgramResult finish();
};

// Runs under a tracer with input from inputPath and its output discarded, and kills the
// program at its stop-th system-call stop (entries and exits counted apart, from 1). Returns
// the number of stops the run made: fewer than stop when it ended by itself. -1 when tracing
// is not possible here.
long runKilledAtSyscallStop(const std::string& program, const std::string& folder,
                            const std::string& inputPath, long stop);
