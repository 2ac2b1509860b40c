#include "private_folder.h"

#include "signal_cleanup.h"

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
constexpr size_t listingBlockSize = 4096;

// The folder's path, kept where a signal handler can read it; empty when there is none.
char folderPath[PATH_MAX];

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

void removeOnSignal(int) {
    int savedErrno = errno;
    removeFolderNow();
    errno = savedErrno;
}

// The signals are held while the path is written, so that a handler sees either none or the
// whole path of a folder that exists.
bool makeFolderIn(const char* place) {
    CleanupSignalsHeld held;
    bool fits = std::snprintf(folderPath, sizeof folderPath, "%s%s", place, folderPattern) <
                static_cast<int>(sizeof folderPath);
    bool made = fits && mkdtemp(folderPath) != nullptr;
    int error = fits ? errno : ENAMETOOLONG;
    if (!made) {
        folderPath[0] = '\0';
    }
    errno = error;
    return made;
}

} // namespace

std::string makePrivateFolder() {
    // Registered once; with no folder made it removes nothing.
    static bool registered = addSignalCleanup(removeOnSignal, signalList(removingSignals));
    (void)registered;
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
    CleanupSignalsHeld held;
    removeFolderNow();
    folderPath[0] = '\0';
}
