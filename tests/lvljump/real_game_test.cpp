// The launcher starting the installed game under a virtual display of the test's own.

#include "run_program.h"
#include "temp_dir.h"
#include "wad_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// An Xvfb on a display number it picks itself, stopped when the test ends.
struct VirtualDisplay {
    pid_t pid = -1;
    std::string name; // ":N", empty when none could be started

    VirtualDisplay() {
        int ready[2];
        if (access("/usr/bin/Xvfb", X_OK) != 0 || pipe(ready) != 0) {
            return;
        }
        pid = fork();
        if (pid == 0) {
            int devNull = open("/dev/null", O_RDWR);
            dup2(devNull, 0);
            dup2(devNull, 1);
            dup2(devNull, 2);
            std::string fd = std::to_string(ready[1]);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24",
                  "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        std::string number;
        pollfd wait = {ready[0], POLLIN, 0};
        char c;
        while (poll(&wait, 1, 10000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(ready[0]);
        if (!number.empty()) {
            name = ":" + number;
        }
    }
    ~VirtualDisplay() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

// The launcher running with a pseudo-terminal as its output, so the game's output is line
// buffered and reaches the test while the game runs.
struct LauncherOnTerminal {
    pid_t pid = -1;
    int terminal = -1;
    std::string output;
    bool ended = false;
    int status = -1;

    bool start(const std::vector<std::string>& args, const std::string& folder,
               const std::vector<std::string>& env) {
        terminal = posix_openpt(O_RDWR | O_NOCTTY);
        if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) {
            return false;
        }
        int side = open(ptsname(terminal), O_RDWR | O_NOCTTY);
        if (side < 0) {
            return false;
        }
        std::vector<char*> argv, envp;
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        for (const std::string& e : env) {
            envp.push_back(const_cast<char*>(e.c_str()));
        }
        envp.push_back(nullptr);
        pid = fork();
        if (pid == 0) {
            int devNull = open("/dev/null", O_RDONLY);
            dup2(devNull, 0);
            dup2(side, 1);
            dup2(side, 2);
            close(terminal);
            if (chdir(folder.c_str()) == 0) {
                execve(argv[0], argv.data(), envp.data());
            }
            _exit(127);
        }
        close(side);
        return pid > 0;
    }

    // Collects output until it holds text or the time is up; false when it never did.
    bool readUntil(const std::string& text, double seconds) {
        auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (output.find(text) == std::string::npos) {
            if (!readFor(deadline)) {
                return false;
            }
        }
        return true;
    }

    void readOn(double seconds) {
        auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (readFor(deadline)) {
        }
    }

    bool readFor(Clock::time_point deadline) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd wait = {terminal, POLLIN, 0};
        if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        char chunk[4096];
        ssize_t n = read(terminal, chunk, sizeof chunk);
        if (n <= 0) {
            return false; // every writer has gone
        }
        output.append(chunk, static_cast<size_t>(n));
        return true;
    }

    bool running() {
        if (!ended && waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
        }
        return !ended;
    }

    int waitForEnd() {
        if (!ended) {
            waitpid(pid, &status, 0);
            ended = true;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    ~LauncherOnTerminal() {
        if (pid > 0 && running()) {
            for (pid_t child : childrenOf(pid)) {
                kill(child, SIGKILL);
            }
            kill(pid, SIGKILL);
            waitForEnd();
        }
        if (terminal >= 0) {
            close(terminal);
        }
    }

    static std::vector<pid_t> childrenOf(pid_t parent) {
        std::vector<pid_t> children;
        DIR* proc = opendir("/proc");
        if (proc == nullptr) {
            return children;
        }
        while (dirent* entry = readdir(proc)) {
            if (entry->d_name[0] < '0' || entry->d_name[0] > '9') {
                continue;
            }
            std::string path = std::string("/proc/") + entry->d_name + "/stat";
            FILE* stat = std::fopen(path.c_str(), "r");
            if (stat == nullptr) {
                continue; // gone meanwhile
            }
            char text[1024] = "";
            bool read = std::fgets(text, sizeof text, stat) != nullptr;
            std::fclose(stat);
            const char* close = read ? std::strrchr(text, ')') : nullptr;
            char state = 0;
            int ppid = 0;
            if (close != nullptr && std::sscanf(close + 1, " %c %d", &state, &ppid) == 2 &&
                ppid == parent) {
                children.push_back(std::atoi(entry->d_name));
            }
        }
        closedir(proc);
        return children;
    }
};

} // namespace

TEST(RealGame, LaunchedThroughTheLauncherAddsTheWad) {
    if (access("/usr/games/doom", X_OK) != 0) {
        GTEST_SKIP()
            << "no game installed as /usr/games/doom (Debian's chocolate-doom provides it)";
    }
    VirtualDisplay display;
    if (display.name.empty()) {
        GTEST_SKIP() << "no virtual display server (Xvfb) could be started";
    }
    TempDir home, work;
    // The game loads only the IWAD's own maps: E1M1X passes the launcher's marker test (warp
    // 1 1) but is no map name to the game, whichever IWAD it finds.
    WadWriter().lump("E1M1X").lump("THINGS").write(work.file("MYLEVEL.WAD"));

    LauncherOnTerminal launcher;
    // PATH without /usr/games, as root's: the launcher must still find the game there.
    ASSERT_TRUE(
        launcher.start({builtProgram("lvljump"), "-2", "MYLEVEL.WAD"}, work.path(),
                       {"HOME=" + home.path(), "DISPLAY=" + display.name, "SDL_VIDEODRIVER=x11",
                        "SDL_AUDIODRIVER=dummy", "PATH=/usr/bin:/bin", "LC_ALL=C"}));
    EXPECT_TRUE(launcher.readUntil("Found Episode 1 Mission 1, warping to the rigth place", 10))
        << launcher.output;
    ASSERT_TRUE(launcher.readUntil(" adding MYLEVEL.WAD", 60)) << launcher.output;
    EXPECT_LT(launcher.output.find(" adding "), launcher.output.find(" adding MYLEVEL.WAD"))
        << "the game found an IWAD of its own\n"
        << launcher.output;

    // The game counts skills from 0: -skill 2 shows as 1.
    EXPECT_TRUE(launcher.readUntil("startskill 1  deathmatch: 0  startmap: 1  startepisode: 1", 30))
        << launcher.output;
    launcher.readOn(2); // the game enters the level and plays
    ASSERT_TRUE(launcher.running()) << "the game ended early\n" << launcher.output;
    std::vector<pid_t> game = LauncherOnTerminal::childrenOf(launcher.pid);
    ASSERT_EQ(game.size(), 1u);
    kill(game[0], SIGKILL);
    EXPECT_EQ(launcher.waitForEnd(), 128 + SIGKILL) << "the launcher passes on how the game ended";
}
