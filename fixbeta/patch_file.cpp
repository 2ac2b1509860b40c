#include "patch_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

bool readYesAnswer(FILE* in) {
    char* line = nullptr;
    size_t capacity = 0;
    ssize_t length = getline(&line, &capacity, in);
    bool yes = length > 0 && (line[0] == 'Y' || line[0] == 'y');
    free(line);
    return yes;
}

namespace {

// Reads up to count bytes at the current position; fewer only at the end of the file or on
// an error.
size_t readFully(int fd, uint8_t* into, size_t count) {
    size_t done = 0;
    while (done < count) {
        ssize_t n = read(fd, into + done, count - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    return done;
}

// Writes all count bytes at the current position; returns 0, or the errno of the failure
// (EIO for a write that stopped short without one).
int writeFully(int fd, const uint8_t* from, size_t count) {
    size_t done = 0;
    while (done < count) {
        ssize_t n = write(fd, from + done, count - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return errno;
        }
        if (n == 0) {
            return EIO;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

bool stretchIsExpected(int fd, int32_t offset) {
    if (lseek(fd, offset, SEEK_SET) != offset) {
        return false;
    }
    uint8_t stretch[patchLength];
    if (readFully(fd, stretch, sizeof stretch) != sizeof stretch) {
        return false;
    }
    return memcmp(stretch, expectedBytes, sizeof stretch) == 0;
}

} // namespace

PatchResult patchFile(const char* path, int32_t offset) {
    int fd = open(path, O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return {PatchOutcome::notOpened, errno};
    }
    if (!stretchIsExpected(fd, offset)) {
        close(fd);
        return {PatchOutcome::notThisVersion, 0};
    }
    int error = 0;
    if (lseek(fd, offset, SEEK_SET) != offset) {
        error = errno;
    } else {
        error = writeFully(fd, replacementBytes, sizeof replacementBytes);
    }
    // A write the system only carries out later can still fail at the flush.
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        return {PatchOutcome::writeFailed, error};
    }
    return {PatchOutcome::patched, 0};
}
