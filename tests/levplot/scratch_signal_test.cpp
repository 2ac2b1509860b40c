// Where the folder's file system makes no unnamed files, the export writes under hidden scratch
// names; a run ended by SIGINT, SIGTERM or SIGHUP removes the one it is writing and ends as the
// signal ends a program.

#include "levplot_runner.h"
#include "viewer_fixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

bool hasScratch(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (name[0] == '.') {
            return true;
        }
    }
    return false;
}

// The test's environment, with the refusing openat preloaded.
std::vector<std::string> refusingEnvironment() {
    std::vector<std::string> env;
    std::string asan = "verify_asan_link_order=0"; // the preloaded library comes before it
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        if (entry.rfind("ASAN_OPTIONS=", 0) == 0) {
            asan = entry.substr(13) + ":" + asan;
        } else if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0) {
            env.push_back(entry);
        }
    }
    env.push_back("ASAN_OPTIONS=" + asan);
    env.push_back(std::string("LD_PRELOAD=") + REFUSE_UNNAMED_FILES);
    return env;
}

pid_t startExport(const TempDir& dir, std::vector<std::string> env) {
    std::string program = builtProgram("levplot");
    std::vector<std::string> args = {program, "--png", "out", "--size", "8192x8192", "t.wad"};
    std::vector<char*> argv, envp;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    for (std::string& entry : env) {
        envp.push_back(entry.data());
    }
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
    pid_t pid = -1;
    int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

// Stops the run at a moment it holds a scratch file; false when none was seen.
bool stopWithScratch(pid_t pid, const std::string& folder) {
    for (int attempt = 0; attempt < 2000; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        kill(pid, SIGSTOP);
        if (std::filesystem::exists(folder) && hasScratch(listFolder(folder))) {
            return true;
        }
        kill(pid, SIGCONT);
    }
    return false;
}

} // namespace

TEST(ScratchFiles, AnEndingSignalRemovesTheScratchFile) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        TempDir dir;
        copyLabelFont(dir.path());
        writeFileBytes(dir.file("t.wad"), squareMaps({"E1M1", "E1M2", "E1M3", "E1M4", "E1M5",
                                                      "E1M6", "E1M7", "E1M8", "E1M9"}));
        pid_t pid = startExport(dir, refusingEnvironment());
        ASSERT_GT(pid, 0);
        bool stopped = stopWithScratch(pid, dir.file("out"));
        kill(pid, signal);
        kill(pid, SIGCONT);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(stopped) << strsignal(signal) << ": no scratch file was seen";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
            << strsignal(signal) << ": status " << status;
        std::vector<std::string> left = listFolder(dir.file("out"));
        EXPECT_FALSE(hasScratch(left)) << strsignal(signal) << ": " << left.size() << " files";
    }
}
