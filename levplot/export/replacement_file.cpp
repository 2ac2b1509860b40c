#include "replacement_file.h"

#include "signal_cleanup.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// The signals that end a run and whose end must not leave a scratch file behind.
constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Files whose scratch names the signal handler removes; an export has two open at most.
constexpr int scratchSlots = 4;
ReplacementFile* volatile namedScratch[scratchSlots];
bool cleanupInstalled = false;

// Removes every scratch file; the installer then ends the run by the signal.
void removeScratch(int) {
    for (ReplacementFile* file : namedScratch) {
        if (file != nullptr && file->scratchName[0] != '\0') {
            unlinkat(file->folder, file->scratchName, 0);
        }
    }
}

void installCleanup() {
    cleanupInstalled = true;
    addSignalCleanup(removeScratch, signalList(endingSignals));
}

void trackScratch(ReplacementFile& file, bool named) {
    for (ReplacementFile* volatile& slot : namedScratch) {
        if (named ? slot == nullptr : slot == &file) {
            slot = named ? &file : nullptr;
            return;
        }
    }
}

constexpr mode_t newFileMode = 0666; // less the umask, as for any file a program creates

bool fail(ReplacementFile& file) {
    file.error = errno != 0 ? errno : EIO;
    discardReplacement(file);
    return false;
}

constexpr int scratchAttempts = 100;

// A hidden name for the new file until it is complete: .NAME.PID.ATTEMPT.
void nameScratch(ReplacementFile& file, int attempt) {
    std::snprintf(file.scratchName, sizeof file.scratchName, ".%s.%ld.%d", file.name,
                  static_cast<long>(getpid()), attempt);
}

// The scratch file, created exclusively under a hidden name.
int openScratch(ReplacementFile& file) {
    // Held back while a scratch name is made, used or given up: the clean-up never sees half one.
    CleanupSignalsHeld held;
    for (int attempt = 0; attempt < scratchAttempts; ++attempt) {
        nameScratch(file, attempt);
        int fd = openat(file.folder, file.scratchName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                        newFileMode);
        if (fd >= 0 || errno != EEXIST) {
            if (fd < 0) {
                file.scratchName[0] = '\0';
            }
            trackScratch(file, fd >= 0);
            return fd;
        }
    }
    file.scratchName[0] = '\0';
    return -1;
}

// Gives the unnamed file a name in the folder: a link to its descriptor as the process sees it.
bool linkUnnamed(ReplacementFile& file, int fd) {
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    CleanupSignalsHeld held;
    for (int attempt = 0; attempt < scratchAttempts; ++attempt) {
        nameScratch(file, attempt);
        if (linkat(AT_FDCWD, self.c_str(), file.folder, file.scratchName, AT_SYMLINK_FOLLOW) == 0) {
            trackScratch(file, true);
            return true;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    file.scratchName[0] = '\0';
    return false;
}

} // namespace

bool startReplacement(ReplacementFile& file, int folder, const char* name) {
    file.folder = folder;
    file.name = name;
    file.error = 0;
    file.scratchName[0] = '\0';
    if (!cleanupInstalled) {
        installCleanup();
    }
    int fd = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, newFileMode);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        fd = openScratch(file);
    }
    if (fd < 0) {
        return fail(file);
    }
    file.stream = fdopen(fd, "wb");
    if (file.stream == nullptr) {
        close(fd);
        return fail(file);
    }
    return true;
}

bool finishReplacement(ReplacementFile& file) {
    errno = 0;
    int fd = fileno(file.stream);
    if (std::fflush(file.stream) != 0 || std::ferror(file.stream) != 0 || fsync(fd) != 0) {
        return fail(file);
    }
    if (file.scratchName[0] == '\0' && !linkUnnamed(file, fd)) {
        return fail(file);
    }
    {
        CleanupSignalsHeld held;
        if (renameat(file.folder, file.scratchName, file.folder, file.name) != 0) {
            return fail(file);
        }
        file.scratchName[0] = '\0';
        trackScratch(file, false);
    }
    FILE* stream = file.stream;
    file.stream = nullptr;
    if (std::fclose(stream) != 0) {
        file.error = errno;
        return false;
    }
    return true;
}

void discardReplacement(ReplacementFile& file) {
    if (file.stream != nullptr) {
        std::fclose(file.stream);
        file.stream = nullptr;
    }
    CleanupSignalsHeld held;
    if (file.scratchName[0] != '\0') {
        unlinkat(file.folder, file.scratchName, 0);
        file.scratchName[0] = '\0';
    }
    trackScratch(file, false);
}
