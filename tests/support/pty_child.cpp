#include "pty_child.h"

#include "run_program.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

PtyChild::~PtyChild() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) {
        close(master_);
    }
}

bool PtyChild::start(const std::string& program, const std::vector<std::string>& args,
                     struct winsize size, const char* term, const std::string& folder) {
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
        if (!folder.empty() && chdir(folder.c_str()) != 0) {
            _exit(127);
        }
        setenv("TERM", term, 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "COLORTERM", "TMUX", "STY"}) {
            unsetenv(name);
        }
        std::vector<char*> argv = {const_cast<char*>(program.c_str())};
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return pid_ > 0;
}

void PtyChild::type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

bool PtyChild::readSome(std::chrono::steady_clock::time_point deadline) {
    while (std::chrono::steady_clock::now() < deadline) {
        struct pollfd request = {master_, POLLIN, 0};
        if (poll(&request, 1, 50) <= 0) {
            continue;
        }
        char chunk[1 << 16];
        ssize_t got = read(master_, chunk, sizeof chunk);
        if (got <= 0) {
            return false;
        }
        out.append(chunk, static_cast<size_t>(got));
        return true;
    }
    return false;
}

int PtyChild::finish(double seconds, long* maxKilobytes) {
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(seconds));
    while (readSome(deadline)) {
    }
    int status = 0;
    struct rusage usage {};
    bool ended = waitUntil([&] { return wait4(pid_, &status, WNOHANG, &usage) == pid_; }, 2);
    if (!ended) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
    if (maxKilobytes != nullptr) {
        *maxKilobytes = usage.ru_maxrss;
    }
    if (!ended) {
        return -1;
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

void PtyChild::signal(int number) {
    kill(pid_, number);
}

bool PtyChild::modes(struct termios& now) const {
    return tcgetattr(master_, &now) == 0;
}
