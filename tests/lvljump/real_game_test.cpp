// The launcher starting the installed game under a virtual display of the test's own.

#include "map_copy.h"
#include "run_program.h"
#include "temp_dir.h"
#include "x_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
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

    // Waits a while for the launcher to end; false when it still runs.
    bool endsWithin(double seconds) {
        auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (running() && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return !running();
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

const std::string freedoom1 = "/usr/share/games/doom/freedoom1.wad";
const std::string freedoom2 = "/usr/share/games/doom/freedoom2.wad";
// The files the game says it adds, in its order.
std::vector<std::string> addedFiles(const std::string& log) {
    std::vector<std::string> files;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.rfind(" adding ", 0) == 0) {
            files.push_back(line.substr(8));
        }
    }
    return files;
}

// One start of the installed game through the launcher, in work.
struct GameCase {
    std::vector<std::string> args;
    std::string doomWadDir;
    std::vector<std::string> added; // the first files the game adds, in its order
    std::string found;
    std::string start;    // the game counts skills from 0
    bool endedByLauncher; // SIGTERM to the launcher, passed on; else SIGKILL to the game
};

void playGameCase(const GameCase& c, const XServer& display, const std::string& home,
                  const std::string& work) {
    SCOPED_TRACE(c.args.back());
    std::vector<std::string> args = {builtProgram("lvljump")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // PATH without /usr/games, as root's: the launcher must still find the game there. The
    // game's sound is off through its own library's variable, not through its options.
    std::vector<std::string> env = {"HOME=" + home,        "DISPLAY=" + display.display(),
                                    "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                                    "PATH=/usr/bin:/bin",  "LC_ALL=C"};
    if (!c.doomWadDir.empty()) {
        env.push_back("DOOMWADDIR=" + c.doomWadDir);
    }
    LauncherOnTerminal launcher;
    ASSERT_TRUE(launcher.start(args, work, env));
    EXPECT_TRUE(launcher.readUntil(c.found + ", warping to the rigth place", 10))
        << launcher.output;
    ASSERT_TRUE(launcher.readUntil(c.start, 60)) << launcher.output;
    std::vector<std::string> added = addedFiles(launcher.output);
    added.resize(std::min(added.size(), c.added.size()));
    EXPECT_EQ(added, c.added) << launcher.output;

    launcher.readOn(2); // the game enters the level and plays
    ASSERT_TRUE(launcher.running()) << "the game ended early\n" << launcher.output;
    std::vector<pid_t> game = LauncherOnTerminal::childrenOf(launcher.pid);
    ASSERT_EQ(game.size(), 1u);
    int signalNumber = c.endedByLauncher ? SIGTERM : SIGKILL;
    kill(c.endedByLauncher ? launcher.pid : game[0], signalNumber);
    ASSERT_TRUE(launcher.endsWithin(30)) << "the game never ended\n" << launcher.output;
    EXPECT_EQ(launcher.waitForEnd(), 128 + signalNumber)
        << "the launcher passes on how the game ended";
    bool orphaned = kill(game[0], 0) == 0;
    if (orphaned) {
        kill(game[0], SIGKILL);
    }
    EXPECT_FALSE(orphaned) << "the game ran on without its launcher";
}

const char* const noGame =
    "no game installed as /usr/games/doom (Debian's chocolate-doom provides it)";
const char* const noDisplay = "no virtual display server (Xvfb) could be started";

} // namespace

// Debian's own game as a user starts it, with both Freedoom files installed: the launcher must
// name Phase 1, whose episode maps the warp needs, before the game picks Phase 2 by itself.
TEST(RealGame, StartsFreedoomPhaseOneOnTheWadsMap) {
    if (access("/usr/games/doom", X_OK) != 0) {
        GTEST_SKIP() << noGame;
    }
    if (access(freedoom1.c_str(), R_OK) != 0) {
        GTEST_SKIP() << "no " << freedoom1 << " (Debian's freedoom package installs it)";
    }
    XServer display;
    if (!display.start(640, 480)) {
        GTEST_SKIP() << noDisplay;
    }
    TempDir home, work, phaseTwo;
    WadWriter mapOnly;
    ASSERT_TRUE(copyMap(freedoom1, "E2M5", doomMapLumps, mapOnly) &&
                mapOnly.write(work.file("E2M5.WAD")));
    // A name the game would take for an option, were it not given as ./-file.wad.
    std::filesystem::copy_file(work.file("E2M5.WAD"), work.file("-file.wad"));
    // A main data folder whose doom.wad is Phase 2: a WAD that is main data itself beats it.
    if (access(freedoom2.c_str(), R_OK) == 0) {
        std::filesystem::create_symlink(freedoom2, phaseTwo.file("doom.wad"));
    }
    const GameCase cases[] = {
        {{"-2", "E2M5.WAD"},
         "",
         {freedoom1, "E2M5.WAD"},
         "Found Episode 2 Mission 5",
         "startskill 1  deathmatch: 0  startmap: 5  startepisode: 2",
         false},
        {{"-file.wad"},
         "",
         {freedoom1, "./-file.wad"},
         "Found Episode 2 Mission 5",
         "startskill 2  deathmatch: 0  startmap: 5  startepisode: 2",
         false},
        {{freedoom1},
         phaseTwo.path(),
         {freedoom1, freedoom1},
         "Found Episode 1 Mission 1",
         "startskill 2  deathmatch: 0  startmap: 1  startepisode: 1",
         true},
    };
    for (const GameCase& c : cases) {
        playGameCase(c, display, home.path(), work.path());
    }
}

// A Doom II PWAD with both Freedoom files installed: the launcher must name Phase 2, whose
// numbered maps the warp needs, where an episode game would have no MAP07.
TEST(RealGame, StartsFreedoomPhaseTwoOnAMapNumberWad) {
    if (access("/usr/games/doom", X_OK) != 0) {
        GTEST_SKIP() << noGame;
    }
    if (access(freedoom1.c_str(), R_OK) != 0 || access(freedoom2.c_str(), R_OK) != 0) {
        GTEST_SKIP() << "no " << freedoom1 << " and " << freedoom2
                     << " (Debian's freedoom package installs both)";
    }
    XServer display;
    if (!display.start(640, 480)) {
        GTEST_SKIP() << noDisplay;
    }
    TempDir home, work;
    WadWriter mapOnly;
    ASSERT_TRUE(copyMap(freedoom2, "MAP07", doomMapLumps, mapOnly) &&
                mapOnly.write(work.file("MAP07.WAD")));
    const GameCase cases[] = {
        {{"-4", "MAP07.WAD"},
         "",
         {freedoom2, "MAP07.WAD"},
         "Found Map 07",
         "startskill 3  deathmatch: 0  startmap: 7  startepisode: 1",
         true},
        {{freedoom2},
         "",
         {freedoom2, freedoom2},
         "Found Map 01",
         "startskill 2  deathmatch: 0  startmap: 1  startepisode: 1",
         false},
    };
    for (const GameCase& c : cases) {
        playGameCase(c, display, home.path(), work.path());
    }
}
