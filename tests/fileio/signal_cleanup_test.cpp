// The one signal installer, in child processes of the test: every clean-up registered for a
// signal runs, newest first, and the child then ends by that signal; signals passed on reach
// their recipient and end nothing; a signal ignored from the start stays ignored.

#include "signal_cleanup.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int reportFd = -1;

void report(char mark) {
    ssize_t ignored = write(reportFd, &mark, 1);
    (void)ignored;
}

void firstCleanup(int) {
    report('1');
}
void secondCleanup(int) {
    report('2');
}
void hangupOnly(int) {
    report('h');
}

constexpr int terminating[] = {SIGTERM, SIGINT, SIGSEGV};
constexpr int hangup[] = {SIGHUP};
constexpr int fault[] = {SIGSEGV};

struct Outcome {
    std::string reported; // the clean-ups' marks, in the order they ran
    int signal = 0;       // the signal that ended the child, 0 when it exited
    int exitStatus = -1;
};

// Runs body in a child whose marks come back through a pipe.
template <typename Body> Outcome inChild(Body body) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        reportFd = ends[1];
        body();
        _exit(0);
    }
    close(ends[1]);
    Outcome outcome;
    char chunk[64];
    for (ssize_t got; (got = read(ends[0], chunk, sizeof chunk)) > 0;) {
        outcome.reported.append(chunk, static_cast<size_t>(got));
    }
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

void registerBoth() {
    addSignalCleanup(firstCleanup, signalList(terminating));
    addSignalCleanup(hangupOnly, signalList(hangup));
    addSignalCleanup(secondCleanup, signalList(terminating));
}

TEST(SignalCleanup, EveryCleanupOfTheSignalRunsNewestFirstThenItEndsTheProgram) {
    struct Case {
        const char* what;
        int signal;
        const char* reported;
    };
    const Case cases[] = {
        {"SIGTERM", SIGTERM, "21"},
        {"SIGINT", SIGINT, "21"},
        {"SIGHUP: its own clean-up alone", SIGHUP, "h"},
    };
    for (const Case& c : cases) {
        Outcome outcome = inChild([&] {
            registerBoth();
            kill(getpid(), c.signal);
            report('!'); // never: the signal ended the child
        });
        EXPECT_EQ(outcome.reported, c.reported) << c.what;
        EXPECT_EQ(outcome.signal, c.signal) << c.what;
    }
}

// The address sanitizer reports a real fault itself: there the fault is planted as a signal.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool realFault = false;
#else
constexpr bool realFault = true;
#endif

TEST(SignalCleanup, AFaultOfTheProgramRunsTheCleanupsAndEndsItByTheFault) {
    Outcome outcome = inChild([] {
        registerBoth();
        addSignalCleanup(firstCleanup, signalList(fault));
        if (realFault) {
            volatile int* nowhere = nullptr;
            *nowhere = 1;
        } else {
            kill(getpid(), SIGSEGV);
        }
        report('!');
    });
    EXPECT_EQ(outcome.reported, "21");
    EXPECT_EQ(outcome.signal, SIGSEGV);
}

TEST(SignalCleanup, RegisteringAgainAddsSignalsNotASecondRun) {
    Outcome outcome = inChild([] {
        addSignalCleanup(hangupOnly, signalList(hangup));
        addSignalCleanup(hangupOnly, signalList(terminating));
        kill(getpid(), SIGTERM);
    });
    EXPECT_EQ(outcome.reported, "h");
    EXPECT_EQ(outcome.signal, SIGTERM);
}

TEST(SignalCleanup, PassedOnSignalsReachTheRecipientAndEndNothing) {
    Outcome outcome = inChild([] {
        registerBoth();
        int ready[2];
        if (pipe(ready) != 0) {
            return;
        }
        pid_t game = fork();
        if (game == 0) {
            sigset_t term;
            sigemptyset(&term);
            sigaddset(&term, SIGTERM);
            sigset_t before;
            sigprocmask(SIG_BLOCK, &term, &before);
            signal(SIGTERM, [](int) { report('g'); });
            close(ready[1]); // its handler is in place; the signal waits until sigsuspend
            sigdelset(&before, SIGTERM);
            sigsuspend(&before);
            _exit(0);
        }
        close(ready[1]);
        char none;
        while (read(ready[0], &none, 1) > 0) {
        }
        passSignalsTo(game, signalList(terminating));
        kill(getpid(), SIGTERM);
        waitpid(game, nullptr, 0);
        passSignalsTo(0, signalList(terminating));
        kill(getpid(), SIGTERM); // dropped: no game any more
        stopPassingSignals();
        report('.');
        kill(getpid(), SIGTERM);
    });
    EXPECT_EQ(outcome.reported, "g.21");
    EXPECT_EQ(outcome.signal, SIGTERM);
}

TEST(SignalCleanup, ASignalIgnoredFromTheStartStaysIgnored) {
    Outcome outcome = inChild([] {
        signal(SIGHUP, SIG_IGN);
        registerBoth();
        kill(getpid(), SIGHUP);
        report('.');
    });
    EXPECT_EQ(outcome.reported, ".");
    EXPECT_EQ(outcome.exitStatus, 0);
}

TEST(SignalCleanup, AForkedChildRunsNoneOfItsParentsCleanups) {
    Outcome outcome = inChild([] {
        registerBoth();
        pid_t child = fork();
        if (child == 0) {
            kill(getpid(), SIGTERM);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        report(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM ? 't' : '?');
    });
    EXPECT_EQ(outcome.reported, "t");
    EXPECT_EQ(outcome.exitStatus, 0);
}

} // namespace
