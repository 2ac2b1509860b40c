#include "standard_streams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int standardStreamCount = 3;

bool isOpen(int fd) {
    return fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

// open() takes the lowest free number, which is fd itself once the lower ones are open.
bool reopenOn(int fd, const char* placeholder) {
    int opened = open(placeholder, fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened < 0) {
        return false;
    }
    if (opened == fd) {
        return true;
    }
    bool moved = dup2(opened, fd) == fd;
    close(opened);
    return moved;
}

} // namespace

bool keepStandardStreamsOpen(const char* placeholder) {
    bool allOpen = true;
    for (int fd = 0; fd < standardStreamCount; ++fd) {
        if (!isOpen(fd) && !reopenOn(fd, placeholder)) {
            allOpen = false;
        }
    }
    return allOpen;
}
