#include "watched_run.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr size_t outputKept = 64 * 1024;
constexpr int quietLimitMs = 30000; // only stops a hang
// How a stop at a system call is told from a signal once PTRACE_O_TRACESYSGOOD is set.
constexpr int syscallStopSignal = SIGTRAP | 0x80;

[[noreturn]] void execIn(const std::string& program, const std::vector<std::string>& args,
                         const std::string& folder) {
    if (chdir(folder.c_str()) != 0) {
        _exit(126);
    }
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

long highWaterKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

int exitStatus(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

enum class ReadState { got, ended, quiet };

// Appends what fd gives next; quiet after the quiet limit without a byte.
ReadState readSome(int fd, std::string& into, size_t& total) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, quietLimitMs) <= 0) {
        return ReadState::quiet;
    }
    char chunk[65536];
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) {
        return ReadState::ended;
    }
    total += static_cast<size_t>(n);
    if (into.size() < outputKept) {
        into.append(chunk, static_cast<size_t>(n));
    }
    return ReadState::got;
}

} // namespace

WatchedResult runWatchingMemory(const std::string& program, const std::vector<std::string>& args,
                                const std::string& folder, const std::string& inputPath,
                                size_t outputEnough) {
    WatchedResult watched;
    int outPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0) {
        return watched;
    }
    pid_t pid = fork();
    if (pid == 0) {
        int input = open(inputPath.c_str(), O_RDONLY);
        int null = open("/dev/null", O_WRONLY);
        dup2(input, 0);
        dup2(outPipe[1], 1);
        dup2(null, 2);
        execIn(program, args, folder);
    }
    close(outPipe[1]);
    size_t total = 0;
    ReadState state = ReadState::got;
    while (total < outputEnough && state == ReadState::got) {
        state = readSome(outPipe[0], watched.result.out, total);
    }
    // Output that ended means the program is ending; otherwise it would go on for ever.
    if (state != ReadState::ended) {
        watched.peakKb = highWaterKb(pid);
        watched.stoppedByTest = true;
        kill(pid, SIGKILL);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    close(outPipe[0]);
    watched.result.status = exitStatus(status);
    watched.peakKb = std::max(watched.peakKb, usage.ru_maxrss);
    return watched;
}

Conversation::Conversation(const std::string& program, const std::vector<std::string>& args,
                           const std::string& folder) {
    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe2(inPipe, O_CLOEXEC) != 0 || pipe2(outPipe, O_CLOEXEC) != 0 ||
        pipe2(errPipe, O_CLOEXEC) != 0) {
        return;
    }
    pid = fork();
    if (pid == 0) {
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        execIn(program, args, folder);
    }
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    in = inPipe[1];
    out = outPipe[0];
    err = errPipe[0];
    std::signal(SIGPIPE, SIG_IGN);
}

Conversation::~Conversation() {
    if (pid > 0) {
        finish();
    }
}

bool Conversation::waitFor(const std::string& text) {
    size_t total = 0;
    while (result.out.find(text) == std::string::npos) {
        if (readSome(out, result.out, total) != ReadState::got) {
            return false;
        }
    }
    return true;
}

void Conversation::send(const std::string& text) {
    if (write(in, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        result.err += "[the input could not be written]";
    }
}

ProgramResult Conversation::finish() {
    if (pid <= 0) {
        return result;
    }
    close(in);
    size_t total = 0;
    ReadState outState = ReadState::got, errState = ReadState::got;
    while (outState == ReadState::got) {
        outState = readSome(out, result.out, total);
    }
    while (errState == ReadState::got) {
        errState = readSome(err, result.err, total);
    }
    if (outState == ReadState::quiet || errState == ReadState::quiet) {
        result.timedOut = true;
        kill(pid, SIGKILL);
    }
    close(out);
    close(err);
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = exitStatus(status);
    pid = -1;
    return result;
}

long runKilledAtSyscallStop(const std::string& program, const std::string& folder,
                            const std::string& inputPath, long stop) {
    pid_t pid = fork();
    if (pid == 0) {
        int input = open(inputPath.c_str(), O_RDONLY);
        int null = open("/dev/null", O_WRONLY);
        dup2(input, 0);
        dup2(null, 1);
        dup2(null, 2);
        // The leak check stops threads with ptrace of its own, which a traced program cannot.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
            _exit(125);
        }
        execIn(program, {}, folder);
    }
    int status = 0;
    // The first stop is the one at the exec.
    if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) {
        return -1;
    }
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    long stops = 0;
    long deliver = 0;
    for (;;) {
        ptrace(PTRACE_SYSCALL, pid, nullptr, deliver);
        deliver = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) {
            return stops;
        }
        if (WSTOPSIG(status) != syscallStopSignal) {
            deliver = WSTOPSIG(status);
        } else if (++stops == stop) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return stops;
        }
    }
}
