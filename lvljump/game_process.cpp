#include "game_process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Dispositions the launcher had before it ignored interrupts while the game runs.
struct SavedSignals {
    struct sigaction interrupt;
    struct sigaction quit;
};

// Like a shell waiting for a command: Ctrl-C and Ctrl-\ are the game's to handle, and the
// launcher stays to pass on how the game ended.
SavedSignals ignoreInterrupts() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    SavedSignals saved{};
    sigaction(SIGINT, &ignore, &saved.interrupt);
    sigaction(SIGQUIT, &ignore, &saved.quit);
    return saved;
}

void restoreInterrupts(const SavedSignals& saved) {
    sigaction(SIGINT, &saved.interrupt, nullptr);
    sigaction(SIGQUIT, &saved.quit, nullptr);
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
    restoreInterrupts(saved);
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
    ssize_t n;
    do {
        n = read(statusRead, &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(sizeof error) ? error : 0;
}

int waitForExit(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

int16_t cannotStart(const std::string& program, int error) {
    std::fprintf(stderr, "Can't start %s: %s\n", program.c_str(), std::strerror(error));
    return -1;
}

} // namespace

std::vector<std::string> gameSearchFolders(const char* pathVariable) {
    std::vector<std::string> folders = {"."};
    if (pathVariable != nullptr) {
        const char* entry = pathVariable;
        for (;;) {
            const char* end = std::strchr(entry, ':');
            size_t length = end != nullptr ? static_cast<size_t>(end - entry) : std::strlen(entry);
            folders.push_back(length == 0 ? std::string(".") : std::string(entry, length));
            if (end == nullptr) {
                break;
            }
            entry = end + 1;
        }
    }
    folders.push_back("/usr/games");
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
        std::fprintf(stderr,
                     "Can't find %s in the current directory, along PATH or in /usr/games\n",
                     arguments[0]);
        return -1;
    }
    int inputRead = filledInputPipe(input);
    if (inputRead < 0) {
        return cannotStart(program, errno);
    }
    int status[2];
    if (pipe2(status, O_CLOEXEC) != 0) {
        int error = errno;
        close(inputRead);
        return cannotStart(program, error);
    }
    std::fflush(nullptr); // what the launcher printed comes before what the game prints
    SavedSignals saved = ignoreInterrupts();
    pid_t child = fork();
    if (child == 0) {
        execGame(program.c_str(), arguments, inputRead, status[1], saved);
    }
    int forkError = errno;
    close(inputRead);
    close(status[1]);
    int error = child < 0 ? forkError : execError(status[0]);
    close(status[0]);
    int exitStatus = child < 0 ? -1 : waitForExit(child);
    restoreInterrupts(saved);
    if (error != 0) {
        return cannotStart(program, error);
    }
    if (exitStatus < 0) {
        std::fprintf(stderr, "Can't wait for %s: %s\n", program.c_str(), std::strerror(errno));
        return -1;
    }
    return static_cast<int16_t>(exitStatus);
}
