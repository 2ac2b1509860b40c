#include "private_folder.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr const char* defaultTemporaryFolder = "/tmp";
constexpr const char* folderPattern = "/lvljump-XXXXXX";
constexpr const char* placeVariables[] = {"XDG_RUNTIME_DIR", "TMPDIR"};
const int removingSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr size_t removingCount = sizeof removingSignals / sizeof removingSignals[0];
constexpr size_t listingBlockSize = 4096;

// The folder's path, kept where a signal handler can read it; empty when there is none.
char folderPath[PATH_MAX];
struct sigaction savedActions[removingCount];

struct LinuxDirEntry {
    uint64_t inode;
    int64_t offset;
    unsigned short recordLength;
    unsigned char type;
    char name[1];
};

// Only calls a signal handler may make: the folder is listed with getdents64, not readdir.
void removeFolderNow() {
    if (folderPath[0] == '\0') {
        return;
    }
    int folder = open(folderPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (folder >= 0) {
        alignas(LinuxDirEntry) char block[listingBlockSize];
        for (long got; (got = syscall(SYS_getdents64, folder, block, sizeof block)) > 0;) {
            for (long at = 0; at < got;) {
                const auto* entry = reinterpret_cast<const LinuxDirEntry*>(block + at);
                if (std::strcmp(entry->name, ".") != 0 && std::strcmp(entry->name, "..") != 0) {
                    unlinkat(folder, entry->name, 0);
                }
                at += entry->recordLength;
            }
        }
        close(folder);
    }
    rmdir(folderPath);
}

void removeAndEnd(int signalNumber) {
    int savedErrno = errno;
    removeFolderNow();
    // The action was reset on entry and the signal is not held, so it now ends the launcher.
    raise(signalNumber);
    errno = savedErrno;
}

void installRemoval() {
    struct sigaction removal {};
    removal.sa_handler = removeAndEnd;
    removal.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER);
    sigemptyset(&removal.sa_mask);
    for (size_t i = 0; i < removingCount; ++i) {
        sigaction(removingSignals[i], nullptr, &savedActions[i]);
        // A signal the launcher was started ignoring stays ignored.
        if (savedActions[i].sa_handler != SIG_IGN) {
            sigaction(removingSignals[i], &removal, nullptr);
        }
    }
}

// The signals are held while the path is written, so that a handler sees either none or the
// whole path of a folder that exists.
bool makeFolderIn(const char* place) {
    sigset_t held;
    sigset_t saved;
    sigemptyset(&held);
    for (int signalNumber : removingSignals) {
        sigaddset(&held, signalNumber);
    }
    sigprocmask(SIG_BLOCK, &held, &saved);
    bool fits = std::snprintf(folderPath, sizeof folderPath, "%s%s", place, folderPattern) <
                static_cast<int>(sizeof folderPath);
    bool made = fits && mkdtemp(folderPath) != nullptr;
    int error = fits ? errno : ENAMETOOLONG;
    if (!made) {
        folderPath[0] = '\0';
    }
    sigprocmask(SIG_SETMASK, &saved, nullptr);
    errno = error;
    return made;
}

} // namespace

std::string makePrivateFolder() {
    installRemoval();
    for (const char* variable : placeVariables) {
        const char* place = std::getenv(variable);
        if (place != nullptr && place[0] != '\0' && makeFolderIn(place)) {
            return folderPath;
        }
    }
    if (makeFolderIn(defaultTemporaryFolder)) {
        return folderPath;
    }
    int error = errno;
    removePrivateFolder();
    errno = error;
    return {};
}

void removePrivateFolder() {
    removeFolderNow();
    folderPath[0] = '\0';
    for (size_t i = 0; i < removingCount; ++i) {
        sigaction(removingSignals[i], &savedActions[i], nullptr);
    }
}
