#include "standard_input.h"

#include "interrupted_call.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <unistd.h>

namespace {

int inputFd = STDIN_FILENO;
bool inputIsTerminal = false;
bool inputLooked = false;
// bytes[start, start + length) wait, oldest first; the first held of them are the line
// input's (on a terminal only), the rest the key reads'.
unsigned char bytes[inputQueueSize];
long long arrivals[inputQueueSize]; // each byte's arrival, as lastKeyArrivalMs gives it
long long lastArrival = 0;
LineFetcher lineFetcher = nullptr;
size_t start = 0;
size_t length = 0;
size_t held = 0;

void lookAtInput() {
    if (!inputLooked) {
        inputLooked = true;
        inputIsTerminal = isatty(inputFd) != 0;
    }
}

// Room for count more bytes at the back, or as much as there is.
size_t makeRoom(size_t count) {
    if (start + length + count > inputQueueSize && start > 0) {
        std::memmove(bytes, bytes + start, length);
        std::memmove(arrivals, arrivals + start, length * sizeof arrivals[0]);
        start = 0;
    }
    size_t room = inputQueueSize - start - length;
    return count < room ? count : room;
}

// Reads what the descriptor has onto the back: false at its end, on an error, or when nothing
// came within timeoutMs (below 0: waits).
bool fetch(int timeoutMs, bool& ended) {
    ended = false;
    if (timeoutMs >= 0) {
        struct pollfd request = {inputFd, POLLIN, 0};
        if (poll(&request, 1, timeoutMs) <= 0) {
            return false;
        }
    }
    size_t room = makeRoom(inputQueueSize);
    if (room == 0) {
        return false;
    }
    ssize_t got = retryInterrupted([&] { return read(inputFd, bytes + start + length, room); });
    if (got > 0) {
        long long now = monotonicMs();
        for (size_t i = 0; i < static_cast<size_t>(got); ++i) {
            arrivals[start + length + i] = now;
        }
        length += static_cast<size_t>(got);
        return true;
    }
    ended = true;
    return false;
}

// Takes the byte at offset from the front, closing the gap on the shorter side.
int takeAt(size_t offset) {
    int byte = bytes[start + offset];
    lastArrival = arrivals[start + offset];
    std::memmove(bytes + start + 1, bytes + start, offset);
    std::memmove(arrivals + start + 1, arrivals + start, offset * sizeof arrivals[0]);
    ++start;
    --length;
    if (length == 0) {
        start = 0;
    }
    return byte;
}

// Puts count bytes in at offset from the front, arrived then (null: now).
void insertAt(size_t offset, const unsigned char* from, size_t count, const long long* arrived) {
    if (start >= count) {
        std::memmove(bytes + start - count, bytes + start, offset);
        std::memmove(arrivals + start - count, arrivals + start, offset * sizeof arrivals[0]);
        start -= count;
    } else {
        count = makeRoom(count);
        std::memmove(bytes + start + offset + count, bytes + start + offset, length - offset);
        std::memmove(arrivals + start + offset + count, arrivals + start + offset,
                     (length - offset) * sizeof arrivals[0]);
    }
    std::memcpy(bytes + start + offset, from, count);
    long long now = arrived == nullptr ? monotonicMs() : 0;
    for (size_t i = 0; i < count; ++i) {
        arrivals[start + offset + i] = arrived != nullptr ? arrived[i] : now;
    }
    length += count;
}

} // namespace

void useInputDescriptor(int fd) {
    inputFd = fd;
    inputLooked = false;
    start = 0;
    length = 0;
    held = 0;
}

long long monotonicMs() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    constexpr long long perSecond = 1000;
    constexpr long long nanosecondsPerMs = 1000000;
    return now.tv_sec * perSecond + now.tv_nsec / nanosecondsPerMs;
}

long long lastKeyArrivalMs() {
    return lastArrival;
}

void setLineFetcher(LineFetcher fetcher) {
    lineFetcher = fetcher;
}

void addLineBytes(const char* from, size_t count) {
    lookAtInput();
    count = makeRoom(count);
    insertAt(held, reinterpret_cast<const unsigned char*>(from), count, nullptr);
    held += inputIsTerminal ? count : 0;
}

int nextLineByte() {
    lookAtInput();
    if (held == 0 && lineFetcher != nullptr && inputIsTerminal) {
        std::fflush(stdout);
        LineFetch fetched = lineFetcher();
        if (fetched == LineFetch::ended) {
            return inputEnd;
        }
    }
    if (length == 0) {
        // As the C library does before it reads a line: the prompt shows first.
        std::fflush(stdout);
        bool ended = false;
        if (!fetch(-1, ended)) {
            return inputEnd;
        }
        // A terminal's line stays the line input's, whatever key reads come before its end.
        held = inputIsTerminal ? length : 0;
    }
    if (held > 0) {
        --held;
    }
    return takeAt(0);
}

void handBackLineByte(int byte) {
    lookAtInput();
    auto value = static_cast<unsigned char>(byte);
    if (byte < 0 || makeRoom(1) == 0) {
        return;
    }
    insertAt(0, &value, 1, nullptr);
    held += inputIsTerminal ? 1 : 0;
}

int nextKeyByte(int timeoutMs) {
    lookAtInput();
    if (length == held) {
        bool ended = false;
        if (!fetch(timeoutMs, ended)) {
            return ended ? inputEnd : inputNone;
        }
    }
    return takeAt(held);
}

bool keyByteWaits(int timeoutMs) {
    lookAtInput();
    if (length > held) {
        return true;
    }
    bool ended = false;
    return fetch(timeoutMs, ended) || ended;
}

void handBackKeyBytes(const char* from, size_t count, const long long* arrivalsMs) {
    lookAtInput();
    insertAt(held, reinterpret_cast<const unsigned char*>(from), makeRoom(count), arrivalsMs);
}
