#include "standard_streams.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool isNullDevice(int fd) {
    struct stat of {
    }, null{};
    return fstat(fd, &of) == 0 && stat("/dev/null", &null) == 0 && S_ISCHR(of.st_mode) &&
           of.st_rdev == null.st_rdev;
}

// Runs check in a child with the given standard descriptors closed; its exit status.
int inChildWithClosed(std::initializer_list<int> closed, int (*check)()) {
    pid_t pid = fork();
    if (pid == 0) {
        for (int fd : closed) {
            close(fd);
        }
        _exit(check());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

} // namespace

TEST(StandardStreams, ClosedOnesAreReopenedOnThePlaceholder) {
    // 0: all three on /dev/null and the next open above them; 1: the guard failed; 2: wrong device.
    EXPECT_EQ(inChildWithClosed({0, 1, 2},
                                [] {
                                    if (!keepStandardStreamsOpen()) {
                                        return 1;
                                    }
                                    for (int fd = 0; fd < 3; ++fd) {
                                        if (!isNullDevice(fd)) {
                                            return 2;
                                        }
                                    }
                                    int next = open("/dev/null", O_RDONLY);
                                    return next > 2 ? 0 : 3;
                                }),
              0);
    // Only the closed one changes: the open ones keep what they name.
    EXPECT_EQ(inChildWithClosed({},
                                [] {
                                    int pipeEnds[2];
                                    if (pipe(pipeEnds) != 0 || dup2(pipeEnds[1], 2) != 2) {
                                        return 4;
                                    }
                                    close(1);
                                    if (!keepStandardStreamsOpen()) {
                                        return 1;
                                    }
                                    return isNullDevice(1) && !isNullDevice(2) ? 0 : 2;
                                }),
              0);
}

TEST(StandardStreams, APlaceholderThatCannotBeOpenedIsReported) {
    EXPECT_EQ(
        inChildWithClosed({1}, [] { return keepStandardStreamsOpen("/nonexistent/null") ? 1 : 0; }),
        0);
    EXPECT_EQ(inChildWithClosed({}, [] { return keepStandardStreamsOpen("/nonexistent") ? 0 : 1; }),
              0)
        << "with all three open nothing is opened";
}
