#pragma once
// The one installer of handlers for the signals that end a program. Each part of a program that
// must undo something on such a signal (the terminal's modes, a scratch file) registers its
// clean-up here, so that no part's handler replaces another's: the handler runs every clean-up
// registered for the signal, newest first, then ends the program by that same signal, as it
// would have ended. A signal the program was started ignoring stays ignored. While a child runs
// in the foreground, chosen signals can be passed on to it instead, the program going on.

#include <cstddef>
#include <signal.h>
#include <sys/types.h>

// Work done in the handler: async-signal-safe calls only. Given the signal's number.
using SignalCleanup = void (*)(int signalNumber);

// The signals a clean-up is registered for, count of them.
struct SignalList {
    const int* signals;
    size_t count;
};
template <size_t N> constexpr SignalList signalList(const int (&signals)[N]) {
    return {signals, N};
}

// From now on cleanup runs when one of the signals ends the program; registered again, it adds
// those signals to its own. False when the table is full, the clean-up not registered.
bool addSignalCleanup(SignalCleanup cleanup, SignalList signals);

// Until stopPassingSignals, each of the signals is sent on to recipient (dropped while it is 0)
// and runs no clean-up: the program goes on. Only signals that reach the program are passed on.
void passSignalsTo(pid_t recipient, SignalList signals);
void stopPassingSignals();

// Holds back every signal a clean-up is registered for while it lives, so that no clean-up sees
// the state it undoes half made.
class CleanupSignalsHeld {
  public:
    CleanupSignalsHeld();
    ~CleanupSignalsHeld();
    CleanupSignalsHeld(const CleanupSignalsHeld&) = delete;
    CleanupSignalsHeld& operator=(const CleanupSignalsHeld&) = delete;

  private:
    sigset_t before_;
};
