#include "signal_cleanup.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace {

// Signal numbers as bits of one word; every signal that ends a program is below 64.
using SignalBits = uint64_t;
constexpr int signalBitsLimit = 64;

SignalBits bitOf(int signalNumber) {
    return signalNumber > 0 && signalNumber < signalBitsLimit ? SignalBits{1} << signalNumber : 0;
}

struct CleanupEntry {
    SignalCleanup cleanup;
    SignalBits signals;
};

// A handful of parts register one each: the terminal, the scratch files, a scratch folder.
constexpr size_t cleanupSlots = 8;
CleanupEntry entries[cleanupSlots];
volatile sig_atomic_t entryCount = 0;

SignalBits looked = 0;    // signals whose disposition at start was read
SignalBits installed = 0; // of those, the ones the handler now takes (the rest were ignored)
volatile SignalBits passedOn = 0;
volatile sig_atomic_t recipient = 0;
// The process that installed the handler: a child between fork and exec runs no clean-up of it.
pid_t owner = 0;

// A fault may come from a stack that has no room left: the handler runs on its own.
constexpr size_t handlerStackSize = 64 * 1024;
alignas(16) char handlerStack[handlerStackSize];

void useHandlerStack() {
    stack_t current;
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) {
        return; // one is set already (the sanitizers set their own)
    }
    stack_t own;
    own.ss_sp = handlerStack;
    own.ss_size = sizeof handlerStack;
    own.ss_flags = 0;
    sigaltstack(&own, nullptr);
}

sigset_t setOf(SignalBits bits) {
    sigset_t set;
    sigemptyset(&set);
    for (int signalNumber = 1; signalNumber < signalBitsLimit; ++signalNumber) {
        if ((bits & bitOf(signalNumber)) != 0) {
            sigaddset(&set, signalNumber);
        }
    }
    return set;
}

// Ends the program by the signal with its default action: raised while blocked in the handler,
// it is delivered as soon as it is unblocked.
void endBySignal(int signalNumber) {
    struct sigaction fallback;
    std::memset(&fallback, 0, sizeof fallback);
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signalNumber, &fallback, nullptr);
    raise(signalNumber);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

void onEndingSignal(int signalNumber) {
    int savedErrno = errno;
    SignalBits bit = bitOf(signalNumber);
    if ((passedOn & bit) != 0) {
        if (recipient > 0) {
            kill(static_cast<pid_t>(recipient), signalNumber);
        }
        errno = savedErrno;
        return;
    }
    if (getpid() == owner) {
        for (sig_atomic_t i = entryCount; i > 0; --i) {
            const CleanupEntry& entry = entries[i - 1];
            if ((entry.signals & bit) != 0) {
                entry.cleanup(signalNumber);
            }
        }
    }
    endBySignal(signalNumber);
    errno = savedErrno;
}

// While one clean-up runs, no other signal of the table interrupts it.
void installHandlers(SignalBits wanted) {
    useHandlerStack();
    owner = getpid();
    SignalBits fresh = wanted & ~looked;
    looked |= fresh;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onEndingSignal;
    action.sa_flags = SA_RESTART | SA_ONSTACK;
    action.sa_mask = setOf(looked);
    for (int signalNumber = 1; signalNumber < signalBitsLimit; ++signalNumber) {
        SignalBits bit = bitOf(signalNumber);
        struct sigaction current;
        if ((fresh & bit) != 0 && sigaction(signalNumber, nullptr, &current) == 0 &&
            current.sa_handler != SIG_IGN) {
            installed |= bit;
        }
        if ((installed & bit) != 0) {
            sigaction(signalNumber, &action, nullptr); // the mask now holds every signal looked at
        }
    }
}

SignalBits bitsOf(SignalList list) {
    SignalBits bits = 0;
    for (size_t i = 0; i < list.count; ++i) {
        bits |= bitOf(list.signals[i]);
    }
    return bits;
}

} // namespace

bool addSignalCleanup(SignalCleanup cleanup, SignalList signals) {
    CleanupSignalsHeld held;
    SignalBits bits = bitsOf(signals);
    installHandlers(bits);
    for (sig_atomic_t i = 0; i < entryCount; ++i) {
        if (entries[i].cleanup == cleanup) {
            entries[i].signals |= bits;
            return true;
        }
    }
    if (static_cast<size_t>(entryCount) == cleanupSlots) {
        return false;
    }
    entries[entryCount] = {cleanup, bits};
    entryCount = entryCount + 1;
    return true;
}

void passSignalsTo(pid_t processId, SignalList signals) {
    SignalBits bits = bitsOf(signals);
    installHandlers(bits);
    recipient = static_cast<sig_atomic_t>(processId);
    passedOn = bits & installed;
}

void stopPassingSignals() {
    passedOn = 0;
    recipient = 0;
}

CleanupSignalsHeld::CleanupSignalsHeld() {
    sigset_t held = setOf(looked);
    sigprocmask(SIG_BLOCK, &held, &before_);
}

CleanupSignalsHeld::~CleanupSignalsHeld() {
    sigprocmask(SIG_SETMASK, &before_, nullptr);
}
