#include "run_program.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

void setNonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

[[noreturn]] void execChild(const std::string& program, const std::vector<std::string>& args,
                            const RunOptions& options, int in, int out, int err) {
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) {
        _exit(126);
    }
    for (const auto& [name, value] : options.env) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

// A raw pseudo-terminal's two ends in place of a pipe's: ends[0] the side read, ends[1] the
// child's.
bool openRawTerminal(int ends[2]) {
    if (openpty(&ends[0], &ends[1], nullptr, nullptr, nullptr) != 0) {
        return false;
    }
    termios mode{};
    tcgetattr(ends[1], &mode);
    cfmakeraw(&mode);
    tcsetattr(ends[1], TCSANOW, &mode);
    fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    fcntl(ends[1], F_SETFD, FD_CLOEXEC);
    return true;
}

bool drain(int fd, std::string& into) {
    char chunk[65536];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n > 0) {
            into.append(chunk, static_cast<size_t>(n));
        } else if (n == 0) {
            return false;
        } else {
            return errno == EAGAIN || errno == EINTR;
        }
    }
}

} // namespace

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const RunOptions& options) {
    int inPipe[2], outPipe[2], errPipe[2];
    // Close-on-exec, so that the child holds no end of its own pipes and sees its input end.
    if (pipe2(inPipe, O_CLOEXEC) != 0 || pipe2(outPipe, O_CLOEXEC) != 0 ||
        !(options.errorOnTerminal ? openRawTerminal(errPipe) : pipe2(errPipe, O_CLOEXEC) == 0)) {
        return {};
    }
    int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    pid_t pid = fork();
    if (pid == 0) {
        execChild(program, args, options, options.closedInput ? devNull : inPipe[0], outPipe[1],
                  errPipe[1]);
    }
    close(devNull);
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    setNonBlocking(inPipe[1]);
    setNonBlocking(outPipe[0]);
    setNonBlocking(errPipe[0]);
    std::signal(SIGPIPE, SIG_IGN);

    ProgramResult result;
    size_t written = 0;
    int inFd = inPipe[1];
    if (options.closedInput || options.standardInput.empty()) {
        close(inFd);
        inFd = -1;
    }
    bool outOpen = true, errOpen = true;
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(options.timeoutSeconds);
    while (outOpen || errOpen) {
        pollfd fds[3] = {{outPipe[0], static_cast<short>(outOpen ? POLLIN : 0), 0},
                         {errPipe[0], static_cast<short>(errOpen ? POLLIN : 0), 0},
                         {inFd, POLLOUT, 0}};
        int remaining = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             deadline - std::chrono::steady_clock::now())
                                             .count());
        if (remaining <= 0) {
            result.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        poll(fds, inFd >= 0 ? 3 : 2, remaining);
        if (outOpen && (fds[0].revents != 0)) {
            outOpen = drain(outPipe[0], result.out);
        }
        if (errOpen && (fds[1].revents != 0)) {
            errOpen = drain(errPipe[0], result.err);
        }
        if (inFd >= 0 && fds[2].revents != 0) {
            ssize_t n = write(inFd, options.standardInput.data() + written,
                              options.standardInput.size() - written);
            if (n > 0) {
                written += static_cast<size_t>(n);
            }
            if (n < 0 && errno != EAGAIN) {
                written = options.standardInput.size();
            }
            if (written == options.standardInput.size()) {
                close(inFd);
                inFd = -1;
            }
        }
    }
    if (inFd >= 0) {
        close(inFd);
    }
    close(outPipe[0]);
    close(errPipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

std::string builtProgram(const std::string& name) {
    return std::string(SUITE_BIN_DIR) + "/" + name;
}

std::string builtShareDir() {
    return SUITE_SHARE_DIR;
}

std::string moduleFolderUnder(const std::string& top) {
    return top + "/" + SUITE_MODULE_DIR;
}

std::string copyBuiltProgram(const std::string& name, const std::string& top) {
    std::filesystem::create_directories(top + "/bin");
    std::string copy = top + "/bin/" + name;
    std::filesystem::copy_file(builtProgram(name), copy);
    return copy;
}

std::string findTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        std::string folder = folders.substr(start, end == std::string::npos ? end : end - start);
        std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return "";
}

bool waitUntil(const std::function<bool()>& condition, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
