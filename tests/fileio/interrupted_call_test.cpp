#include "interrupted_call.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

namespace {

volatile sig_atomic_t alarmed = 0;

void noteAlarm(int) {
    alarmed = 1;
}

// A read waiting on a pipe is interrupted by a signal whose handler asks for no restart; the
// call is made again and gets the byte written only after the signal came.
TEST(InterruptedCall, IsMadeAgainAfterASignal) {
    int ends[2] = {-1, -1};
    ASSERT_EQ(pipe(ends), 0);
    struct sigaction action = {};
    action.sa_handler = noteAlarm;
    struct sigaction before = {};
    ASSERT_EQ(sigaction(SIGALRM, &action, &before), 0);
    // The writer does not take the signal, so it interrupts the read.
    sigset_t alarm, kept;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm, &kept);
    alarmed = 0;
    std::thread writer([&] {
        while (alarmed == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(write(ends[1], "x", 1), 1);
    });
    pthread_sigmask(SIG_SETMASK, &kept, nullptr);
    itimerval soon = {{0, 0}, {0, 20000}};
    setitimer(ITIMER_REAL, &soon, nullptr);

    int calls = 0;
    char byte = 0;
    ssize_t got = retryInterrupted([&] {
        ++calls;
        return read(ends[0], &byte, 1);
    });
    writer.join();
    EXPECT_EQ(got, 1);
    EXPECT_EQ(byte, 'x');
    EXPECT_GE(calls, 2) << "the signal came before the byte";

    // A failure of another cause ends it at once.
    calls = 0;
    EXPECT_EQ(retryInterrupted([&] {
                  ++calls;
                  return read(-1, &byte, 1);
              }),
              -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(calls, 1);
    sigaction(SIGALRM, &before, nullptr);
    close(ends[0]);
    close(ends[1]);
}

} // namespace
