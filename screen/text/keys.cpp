#include "key_source.h"
#include "screen.h"
#include "terminal.h"
#include "terminal_query.h"

#include <cerrno>
#include <cstdio>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

// No key or byte at hand: none read ahead, or none came within the time.
constexpr int nothingWaiting = -2;
// How long one turn of a key wait sleeps while a surface needs its events handled.
constexpr int surfaceTurnMs = 10;
// How long keyPressed looks for a key.
constexpr int pressedWaitMs = 5;
// Bytes of one key sent together (escape sequences, UTF-8) arrive within this time.
constexpr int sequenceGapMs = 30;
// The longest escape sequence read as one: a key's, or a terminal's answer with its list.
constexpr int sequenceLimit = 256;

SurfaceKeyPoll surfacePoll = nullptr;
int surfaceKey = nothingWaiting; // a key the surface reported while keyPressed looked
// Bytes read from the terminal ahead of the key waits (the start of the next key, keys typed
// while the terminal was asked something), taken before the terminal is read again.
std::string typedAhead;
bool inputEnded = false;

bool stdinIsTerminal() {
    return isatty(STDIN_FILENO) != 0;
}

// 1 when standard input can be read without blocking (data, end, or an error to report),
// 0 when the time ran out or a signal came.
int waitForInput(int timeoutMs) {
    struct pollfd request = {STDIN_FILENO, POLLIN, 0};
    int ready = poll(&request, 1, timeoutMs);
    return ready > 0 ? 1 : 0;
}

bool pollSurface() {
    if (surfaceKey == nothingWaiting && surfacePoll != nullptr) {
        int key = surfacePoll();
        if (key >= 0) {
            surfaceKey = key;
        }
    }
    return surfaceKey != nothingWaiting;
}

int takeSurfaceKey() {
    int key = surfaceKey;
    surfaceKey = nothingWaiting;
    return key;
}

// Bytes the C stream has read ahead but not yet handed out.
bool streamHasBuffered() {
#ifdef __GLIBC__
    return stdin->_IO_read_ptr < stdin->_IO_read_end;
#else
    return false;
#endif
}

int readTerminalByte(int timeoutMs) {
    if (!typedAhead.empty()) {
        int byte = static_cast<unsigned char>(typedAhead.front());
        typedAhead.erase(0, 1);
        return byte;
    }
    if (timeoutMs >= 0 && waitForInput(timeoutMs) == 0) {
        return nothingWaiting;
    }
    unsigned char byte = 0;
    for (;;) {
        ssize_t got = read(STDIN_FILENO, &byte, 1);
        if (got == 1) {
            return byte;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        return keyEndOfInput;
    }
}

// The rest of a control sequence after ESC [: parameters up to the final byte.
void readControlSequence(std::string& sequence) {
    for (int count = 0; count < sequenceLimit; ++count) {
        int byte = readTerminalByte(sequenceGapMs);
        if (byte == nothingWaiting || byte == keyEndOfInput) {
            return;
        }
        sequence.push_back(static_cast<char>(byte));
        if (byte >= 0x40 && byte <= 0x7E) {
            return;
        }
    }
}

// The rest of an application program command after ESC _: up to ESC backslash.
void readCommandString(std::string& sequence) {
    for (int count = 0; count < sequenceLimit; ++count) {
        int byte = readTerminalByte(sequenceGapMs);
        if (byte == nothingWaiting || byte == keyEndOfInput) {
            return;
        }
        sequence.push_back(static_cast<char>(byte));
        if (byte == '\\' && sequence[sequence.size() - 2] == '\x1b') {
            return;
        }
    }
}

// The rest of an escape sequence: CSI (ESC [ ... final) or SS3 (ESC O x). A lone ESC is the
// Escape key; anything else after ESC is an Alt combination. Keys without a character give 0;
// the terminal's answers to the graphics query, arriving late, are no key at all.
int finishEscape() {
    int next = readTerminalByte(sequenceGapMs);
    if (next == nothingWaiting || next == keyEndOfInput) {
        return 27;
    }
    std::string sequence = {'\x1b', static_cast<char>(next)};
    if (next == '[') {
        readControlSequence(sequence);
        bool attributes = sequence.size() > 3 && sequence[2] == '?' && sequence.back() == 'c';
        return attributes && takeLateAnswer(sequence) ? nothingWaiting : 0;
    }
    if (next == '_' && terminalAnswerPending()) {
        readCommandString(sequence);
        return takeLateAnswer(sequence) ? nothingWaiting : 0;
    }
    if (next == 'O') {
        readTerminalByte(sequenceGapMs);
    }
    return 0;
}

// A UTF-8 character typed as several bytes; gives its code when it fits in 8 bits, else 0.
int finishUtf8(int lead) {
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    int code = lead & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        int byte = readTerminalByte(sequenceGapMs);
        if (byte == nothingWaiting || byte == keyEndOfInput) {
            return 0;
        }
        if ((byte & 0xC0) != 0x80) {
            // Not part of it: the start of the next key.
            typedAhead.insert(typedAhead.begin(), static_cast<char>(byte));
            return lead;
        }
        code = (code << 6) | (byte & 0x3F);
    }
    return code < 256 ? code : 0;
}

int readTerminalKey() {
    beginKeyMode();
    int key = nothingWaiting;
    while (key == nothingWaiting) {
        if (pollSurface()) {
            key = takeSurfaceKey();
            break;
        }
        key = readTerminalByte(surfacePoll != nullptr ? surfaceTurnMs : -1);
        if (key == 27) {
            key = finishEscape();
        } else if (key >= 0xC0) {
            key = finishUtf8(key);
        }
    }
    endKeyMode();
    return key;
}

int readStreamKey() {
    if (inputEnded) {
        return keyEndOfInput;
    }
    // The surface gets at least one turn, so its picture shows even when a byte is waiting.
    for (;;) {
        if (pollSurface()) {
            return takeSurfaceKey();
        }
        if (surfacePoll == nullptr || streamHasBuffered() || waitForInput(surfaceTurnMs) != 0) {
            break;
        }
    }
    int c = getchar();
    if (c == EOF) {
        inputEnded = true;
        return keyEndOfInput;
    }
    return c;
}

bool terminalKeyWaits() {
    if (!typedAhead.empty()) {
        return true;
    }
    beginKeyMode();
    bool waiting = waitForInput(pressedWaitMs) != 0;
    endKeyMode();
    return waiting;
}

bool streamKeyWaits() {
    if (inputEnded || streamHasBuffered()) {
        return true;
    }
    if (waitForInput(pressedWaitMs) == 0) {
        return false;
    }
    // Readable may mean the end of input; a byte goes back for the next read.
    int c = getchar();
    if (c == EOF) {
        inputEnded = true;
    } else {
        ungetc(c, stdin);
    }
    return true;
}

} // namespace

void keepTypedBytes(const std::string& bytes) {
    typedAhead += bytes;
}

// The stream's own buffered bytes were typed first, so the kept ones go back behind them.
void returnTypedBytesToStream() {
    if (typedAhead.empty()) {
        return;
    }
    std::string pending;
    while (streamHasBuffered()) {
        pending.push_back(static_cast<char>(getchar()));
    }
    pending += typedAhead;
    typedAhead.clear();
    for (auto byte = pending.rbegin(); byte != pending.rend(); ++byte) {
        ungetc(static_cast<unsigned char>(*byte), stdin);
    }
}

void setSurfaceKeyPoll(SurfaceKeyPoll poll) {
    surfacePoll = poll;
    if (poll == nullptr) {
        surfaceKey = nothingWaiting;
    }
}

int keyPressed() {
    prepareTerminal();
    fflush(stdout);
    if (pollSurface()) {
        return 1;
    }
    return (stdinIsTerminal() ? terminalKeyWaits() : streamKeyWaits()) ? 1 : 0;
}

int readKey() {
    prepareTerminal();
    fflush(stdout);
    if (surfaceKey != nothingWaiting) {
        return takeSurfaceKey();
    }
    return stdinIsTerminal() ? readTerminalKey() : readStreamKey();
}
