#include "replacement_file.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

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
    for (int attempt = 0; attempt < scratchAttempts; ++attempt) {
        nameScratch(file, attempt);
        int fd = openat(file.folder, file.scratchName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                        newFileMode);
        if (fd >= 0 || errno != EEXIST) {
            if (fd < 0) {
                file.scratchName[0] = '\0';
            }
            return fd;
        }
    }
    file.scratchName[0] = '\0';
    return -1;
}

// Gives the unnamed file a name in the folder: a link to its descriptor as the process sees it.
bool linkUnnamed(ReplacementFile& file, int fd) {
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < scratchAttempts; ++attempt) {
        nameScratch(file, attempt);
        if (linkat(AT_FDCWD, self.c_str(), file.folder, file.scratchName, AT_SYMLINK_FOLLOW) == 0) {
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
    if (renameat(file.folder, file.scratchName, file.folder, file.name) != 0) {
        return fail(file);
    }
    file.scratchName[0] = '\0';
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
    if (file.scratchName[0] != '\0') {
        unlinkat(file.folder, file.scratchName, 0);
        file.scratchName[0] = '\0';
    }
}
