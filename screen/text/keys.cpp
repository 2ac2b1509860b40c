#include "control_bytes.h"
#include "key_source.h"
#include "screen.h"
#include "standard_input.h"
#include "terminal.h"
#include "terminal_query.h"
#include "utf8_character.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// No key at hand: none came within the time, or the bytes read were the terminal's answer.
constexpr int nothingWaiting = inputNone;
constexpr int escapeKey = escapeByte;
// How long one turn of a key wait sleeps while a surface needs its events handled.
constexpr int surfaceTurnMs = 10;
// How long keyPressed looks for a key.
constexpr int pressedWaitMs = 5;
// The longest escape sequence read as one key.
constexpr int sequenceLimit = 256;

// A mouse report's bytes may come this far apart over a slow link.
constexpr int reportGapMs = 50;
constexpr char reportStart = '<';
constexpr char reportPressed = 'M';
constexpr char reportReleased = 'm';
constexpr int reportFields = 3;
// The older form a terminal that knows the buttons' reports but not the SGR form sends:
// ESC [ M and three bytes, each its value plus 32; a release has no button, low bits 3.
constexpr char olderReportStart[] = "M";
constexpr int olderReportOffset = 32;
constexpr int olderButtonBits = 3;
constexpr int olderReleased = 3;
constexpr int wheelBit = 64;

SurfaceKeyPoll surfacePoll = nullptr;
SurfaceMouseSink mouseSink = nullptr;
int surfaceKey = nothingWaiting; // a key the surface reported while keyPressed looked

bool stdinIsTerminal() {
    return isatty(STDIN_FILENO) != 0;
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

// The next byte of the key whose last byte arrived then: one that comes, or came, after the gap
// is the next key's and stays.
// While the mouse reports, a key's bytes may come as far apart as a report's.
int keyGap() {
    return mouseSink != nullptr ? reportGapMs : keySequenceGapMs;
}

int nextByteOfKey(long long previousArrivalMs, int gapMs) {
    long long left = previousArrivalMs + gapMs - monotonicMs();
    int byte = nextKeyByte(static_cast<int>(left > 0 ? left : 0));
    if (byte < 0) {
        return byte;
    }
    long long arrival = lastKeyArrivalMs();
    if (arrival - previousArrivalMs > gapMs) {
        char next = static_cast<char>(byte);
        handBackKeyBytes(&next, 1, &arrival);
        return inputNone;
    }
    return byte;
}

// The rest of a control sequence after ESC [: parameters up to the final byte, given back
// with it (a final byte of 0 when it was cut off).
std::string readControlSequence() {
    std::string sequence;
    for (int count = 0; count < sequenceLimit; ++count) {
        int byte = nextByteOfKey(lastKeyArrivalMs(), keyGap());
        if (byte < 0) {
            break;
        }
        sequence.push_back(static_cast<char>(byte));
        if (byte >= firstFinalByte && byte <= lastFinalByte) {
            return sequence;
        }
    }
    sequence.push_back('\0');
    return sequence;
}

// "<button;column;row" and its final byte: a mouse report.
bool readMouseReport(const std::string& sequence, MouseReport& report) {
    char final = sequence.empty() ? '\0' : sequence.back();
    if (sequence.size() < 2 || sequence[0] != reportStart ||
        (final != reportPressed && final != reportReleased)) {
        return false;
    }
    int fields[reportFields] = {0, 0, 0};
    int field = 0;
    for (size_t i = 1; i + 1 < sequence.size(); ++i) {
        char c = sequence[i];
        if (c == ';' && field + 1 < reportFields) {
            ++field;
        } else if (c >= '0' && c <= '9' && fields[field] < sequenceLimit * sequenceLimit) {
            fields[field] = fields[field] * 10 + (c - '0');
        } else {
            return false;
        }
    }
    report = {fields[0], fields[1], fields[2], final == reportReleased};
    return field + 1 == reportFields;
}

// The three bytes after ESC [ M: a report in the older form; false when they do not all come.
bool readOlderMouseReport(MouseReport& report) {
    int fields[reportFields] = {0, 0, 0};
    for (int& field : fields) {
        int byte = nextByteOfKey(lastKeyArrivalMs(), keyGap());
        if (byte < olderReportOffset) {
            return false;
        }
        field = byte - olderReportOffset;
    }
    bool released = (fields[0] & wheelBit) == 0 && (fields[0] & olderButtonBits) == olderReleased;
    report = {fields[0], fields[1], fields[2], released};
    return true;
}

// The rest of an escape sequence: CSI (ESC [ ... final) or SS3 (ESC O x). A lone ESC is the
// Escape key; anything else after ESC is an Alt combination. Keys without a character give 0;
// the terminal's answers to the graphics query are no key at all.
int finishEscape() {
    AfterEscape after = takeAnswerAfterEscape(keyGap());
    if (after == AfterEscape::answer) {
        return nothingWaiting;
    }
    if (after == AfterEscape::escapeAlone) {
        return escapeKey;
    }
    // That wait took the gap already: what followed the ESC within it was handed back.
    int next = nextKeyByte(0);
    if (next == '[') {
        std::string sequence = readControlSequence();
        MouseReport report;
        if (mouseSink != nullptr && sequence == olderReportStart) {
            if (readOlderMouseReport(report)) {
                mouseSink(report);
            }
            return nothingWaiting;
        }
        if (!sequence.empty() && sequence[0] == reportStart) {
            if (mouseSink != nullptr && readMouseReport(sequence, report)) {
                mouseSink(report);
            }
            return nothingWaiting; // a report is never a key, used or not
        }
    } else if (next == 'O') {
        nextByteOfKey(lastKeyArrivalMs(), keyGap());
    }
    return 0;
}

// A UTF-8 character typed as several bytes; gives its code when it fits in 8 bits, else 0.
int finishUtf8(unsigned char lead) {
    int more = utf8ContinuationCount(lead);
    char32_t code = utf8LeadBits(lead, more);
    for (int i = 0; i < more; ++i) {
        int byte = nextByteOfKey(lastKeyArrivalMs(), keyGap());
        if (byte < 0) {
            return 0;
        }
        if (!isUtf8Continuation(static_cast<unsigned char>(byte))) {
            // Not part of it: the start of the next key.
            char next = static_cast<char>(byte);
            long long arrival = lastKeyArrivalMs();
            handBackKeyBytes(&next, 1, &arrival);
            return lead;
        }
        code = withUtf8Continuation(code, static_cast<unsigned char>(byte));
    }
    return code < keyCodeLimit ? static_cast<int>(code) : 0;
}

int readTerminalKey() {
    beginKeyMode();
    int key = nothingWaiting;
    while (key == nothingWaiting) {
        if (pollSurface()) {
            key = takeSurfaceKey();
            break;
        }
        key = nextKeyByte(surfacePoll != nullptr ? surfaceTurnMs : -1);
        if (key == escapeKey) {
            key = finishEscape();
        } else if (key == '[' && takeAnswerTail()) {
            key = nothingWaiting;
        } else if (key >= firstUtf8Lead) {
            key = finishUtf8(static_cast<unsigned char>(key));
        }
    }
    endKeyMode();
    return key;
}

int readStreamKey() {
    // The surface gets at least one turn, so its picture shows even when a byte is waiting.
    for (;;) {
        if (pollSurface()) {
            return takeSurfaceKey();
        }
        if (surfacePoll == nullptr || keyByteWaits(surfaceTurnMs)) {
            break;
        }
    }
    int c = nextKeyByte(-1);
    return c == inputEnd ? keyEndOfInput : c;
}

bool terminalKeyWaits() {
    beginKeyMode();
    bool waiting = keyByteWaits(pressedWaitMs);
    endKeyMode();
    return waiting;
}

} // namespace

bool keyBytesWaiting() {
    return keyByteWaits(0);
}

void setSurfaceMouseSink(SurfaceMouseSink sink) {
    mouseSink = sink;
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
    return (stdinIsTerminal() ? terminalKeyWaits() : keyByteWaits(pressedWaitMs)) ? 1 : 0;
}

int readKey() {
    prepareTerminal();
    fflush(stdout);
    if (surfaceKey != nothingWaiting) {
        return takeSurfaceKey();
    }
    return stdinIsTerminal() ? readTerminalKey() : readStreamKey();
}
