#pragma once
// A system call that a signal interrupted before it did anything fails with EINTR; it is made
// again, as no caller here wants to stop for a signal its handler has dealt with.

#include <cerrno>

// call() made until it fails for another cause or succeeds; its last result, errno as it left it.
template <typename Call> auto retryInterrupted(Call call) {
    for (;;) {
        auto result = call();
        if (!(result < 0 && errno == EINTR)) {
            return result;
        }
    }
}
