#include "game_process.h"

#include "interrupted_call.h"
#include "shown_text.h"
#include "signal_cleanup.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Like a shell waiting for a command: Ctrl-C and Ctrl-\ are the game's to handle, and the
// launcher stays to pass on how the game ended.
const int interruptSignals[] = {SIGINT, SIGQUIT};
// Sent to the launcher, these are meant for the game: a plain kill or a closed session must not
// leave it running without its launcher.
const int forwardedSignals[] = {SIGTERM, SIGHUP};
constexpr size_t interruptCount = sizeof interruptSignals / sizeof interruptSignals[0];

struct SavedSignals {
    struct sigaction interrupts[interruptCount];
    sigset_t mask;
};

// Ignores the interrupts and holds back the forwarded signals until the game's id is known.
SavedSignals holdSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    SavedSignals saved{};
    for (size_t i = 0; i < interruptCount; ++i) {
        sigaction(interruptSignals[i], &ignore, &saved.interrupts[i]);
    }
    sigset_t held;
    sigemptyset(&held);
    for (int signalNumber : forwardedSignals) {
        sigaddset(&held, signalNumber);
    }
    sigprocmask(SIG_BLOCK, &held, &saved.mask);
    return saved;
}

// Signals the launcher was started ignoring stay ignored, by the launcher and by the game alike.
void forwardSignalsTo(pid_t game, const SavedSignals& saved) {
    passSignalsTo(game, signalList(forwardedSignals));
    sigprocmask(SIG_SETMASK, &saved.mask, nullptr);
}

void restoreSignals(const SavedSignals& saved, bool forwarding) {
    if (forwarding) {
        stopPassingSignals();
    }
    for (size_t i = 0; i < interruptCount; ++i) {
        sigaction(interruptSignals[i], &saved.interrupts[i], nullptr);
    }
    sigprocmask(SIG_SETMASK, &saved.mask, nullptr);
}

// A pipe already holding input, its write end closed: the game reads the text and then the end
// of input, and nothing can block or break on a game that never reads. Returns the read end.
int filledInputPipe(const char* input) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return -1;
    }
    size_t length = std::strlen(input); // a few bytes: far below what a pipe holds
    ssize_t written = write(ends[1], input, length);
    int error = written < 0 ? errno : EIO;
    close(ends[1]);
    if (written != static_cast<ssize_t>(length)) {
        close(ends[0]);
        errno = error;
        return -1;
    }
    return ends[0];
}

[[noreturn]] void execGame(const char* program, const char* const arguments[], int inputRead,
                           int statusWrite, const SavedSignals& saved) {
    restoreSignals(saved, false);
    if (inputRead == 0) {
        fcntl(0, F_SETFD, 0); // the launcher's own input was closed, so the pipe took fd 0
    } else {
        dup2(inputRead, 0);
    }
    execv(program, const_cast<char* const*>(arguments));
    int error = errno;
    ssize_t ignored = write(statusWrite, &error, sizeof error);
    (void)ignored;
    _exit(127);
}

// The status pipe is closed on exec: end of input there means the game started, an errno value
// means it did not.
int execError(int statusRead) {
    int error = 0;
    ssize_t n = retryInterrupted([&] { return read(statusRead, &error, sizeof error); });
    return n == static_cast<ssize_t>(sizeof error) ? error : 0;
}

// Waits for the game to end without reaping it, stops forwarding, then reaps it.
int waitForExit(pid_t child) {
    siginfo_t ended{};
    auto exited = [&] {
        return waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT);
    };
    if (retryInterrupted(exited) != 0) {
        return -1;
    }
    // Dropped from now on: a signal never reaches a process that took over the game's number.
    passSignalsTo(0, signalList(forwardedSignals));
    int status = 0;
    if (retryInterrupted([&] { return waitpid(child, &status, 0); }) < 0) {
        return -1;
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

int16_t cannotStart(const std::string& program, int error) {
    std::fprintf(stderr, "Can't start %s: %s\n", shownText(stderr, program.c_str()).text(),
                 std::strerror(error));
    return -1;
}

// How a start ended: the game's exit status, or the errno value of the step that failed.
struct GameRun {
    int exitStatus = -1;
    int startError = 0; // a pipe, the fork or the exec failed: the game never ran
    int waitError = 0;  // the game ran, but how it ended cannot be told
};

// Takes over inputRead, which is closed once the game has it.
GameRun startAndWait(const std::string& program, const char* const arguments[], int inputRead) {
    GameRun run;
    int status[2];
    if (pipe2(status, O_CLOEXEC) != 0) {
        run.startError = errno;
        close(inputRead);
        return run;
    }
    std::fflush(nullptr); // what the launcher printed comes before what the game prints
    SavedSignals saved = holdSignals();
    pid_t child = fork();
    if (child == 0) {
        execGame(program.c_str(), arguments, inputRead, status[1], saved);
    }
    int forkError = errno;
    if (child > 0) {
        forwardSignalsTo(child, saved);
    }
    close(inputRead);
    close(status[1]);
    run.startError = child < 0 ? forkError : execError(status[0]);
    close(status[0]);
    if (child > 0) {
        run.exitStatus = waitForExit(child);
        run.waitError = run.exitStatus < 0 ? errno : 0;
    }
    restoreSignals(saved, child > 0);
    return run;
}

} // namespace

void appendSearchList(std::vector<std::string>& folders, const char* list,
                      bool emptyIsCurrentFolder) {
    if (list == nullptr) {
        return;
    }
    for (const char* entry = list;;) {
        const char* end = std::strchr(entry, ':');
        size_t length = end != nullptr ? static_cast<size_t>(end - entry) : std::strlen(entry);
        if (length > 0) {
            folders.emplace_back(entry, length);
        } else if (emptyIsCurrentFolder) {
            folders.emplace_back(".");
        }
        if (end == nullptr) {
            return;
        }
        entry = end + 1;
    }
}

std::vector<std::string> gameSearchFolders(const char* pathVariable) {
    std::vector<std::string> folders;
    appendSearchList(folders, pathVariable, true);
    folders.emplace_back("/usr/games");
    return folders;
}

std::string findProgram(const std::string& name, const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        std::string path = folder + "/" + name;
        struct stat info {};
        if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(path.c_str(), X_OK) == 0) {
            return path;
        }
    }
    return {};
}

int16_t runGame(const char* const arguments[], const char* input,
                const std::vector<std::string>& folders) {
    std::string program = findProgram(arguments[0], folders);
    if (program.empty()) {
        std::fprintf(stderr, "Can't find %s along PATH or in /usr/games\n", arguments[0]);
        return -1;
    }
    int inputRead = filledInputPipe(input);
    if (inputRead < 0) {
        return cannotStart(program, errno);
    }
    GameRun run = startAndWait(program, arguments, inputRead);
    if (run.startError != 0) {
        return cannotStart(program, run.startError);
    }
    if (run.waitError != 0) {
        std::fprintf(stderr, "Can't wait for %s: %s\n", shownText(stderr, program.c_str()).text(),
                     std::strerror(run.waitError));
        return -1;
    }
    return static_cast<int16_t>(run.exitStatus);
}
