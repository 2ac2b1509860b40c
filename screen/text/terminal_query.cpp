#include "terminal_query.h"

#include "control_bytes.h"
#include "line_reader.h"
#include "standard_input.h"
#include "terminal.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Device attributes: ESC [ ? parameters c; a parameter 4 means sixels.
constexpr char attributesStart[] = "\x1b[?";
constexpr char attributesFinal = 'c';
constexpr char sixelAttribute[] = "4";
// The sixel area's answer: ESC [ ? 2 ; status ; width ; height S, status 0 when it is read.
constexpr char graphicsLimitFinal = 'S';
constexpr char graphicsLimitRead[] = "2;0;";
// The pixel positions of the mouse (mode 1016) asked about: ESC [ ? 1016 ; state $ y.
constexpr char modeReportFinal = 'y';
constexpr char modeReportIntermediate = '$';
constexpr char pixelMouseReport[] = "1016;";
constexpr int modeSet = 1;
constexpr int modeReset = 2;
constexpr int modePermanentlySet = 3;
// The kitty answer, an application program command: ESC _ G ... ESC backslash.
constexpr char kittyAnswerStart[] = "\x1b_G";
constexpr char stringTerminatorEnd = '\\';
constexpr char kittyOk[] = ";OK";
// The two answers are told apart by their first bytes, as many of each.
constexpr size_t answerStartLength = sizeof attributesStart - 1;
static_assert(sizeof kittyAnswerStart - 1 == answerStartLength);
// Bytes of one control sequence: parameters and intermediates, then the final byte.
constexpr int firstParameterByte = 0x20;
constexpr int lastParameterByte = 0x3F;
// Typed bytes kept from one exchange; more than a burst of typing, less than the queue.
constexpr size_t typedLimit = inputQueueSize / 2;

using Clock = std::chrono::steady_clock;

bool asked = false;
TerminalGraphics told = {};
// Asked, and the device attributes have not come back yet: over a slow link they may still.
// Key mode is held meanwhile, so the answer is never echoed.
bool answerPending = false;
Clock::time_point askedAt;

int keyGap(const AnswerReader& reader) {
    return reader.keyGapMs > 0 ? reader.keyGapMs : keySequenceGapMs;
}

bool hasParameter(const std::string& parameters, const std::string& wanted) {
    size_t start = 0;
    while (start <= parameters.size()) {
        size_t end = parameters.find(';', start);
        if (end == std::string::npos) {
            end = parameters.size();
        }
        if (parameters.compare(start, end - start, wanted) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

bool begins(const std::string& text, const char* start) {
    return text.compare(0, answerStartLength, start) == 0;
}

// ESC [ and ESC _ may begin an answer, ESC [ ? and ESC _ G do.
bool beginsAnAnswer(const std::string& start) {
    return std::string(attributesStart).compare(0, start.size(), start) == 0 ||
           std::string(kittyAnswerStart).compare(0, start.size(), start) == 0;
}

// A decimal of at most a few digits, as the sixel area's sides are; -1 for anything else.
int sideLength(const std::string& digits) {
    constexpr size_t longestSide = 6;
    if (digits.empty() || digits.size() > longestSide) {
        return -1;
    }
    int value = 0;
    for (char digit : digits) {
        if (digit < '0' || digit > '9') {
            return -1;
        }
        value = value * 10 + (digit - '0');
    }
    return value;
}

// "2;0;width;height": the largest image the terminal draws.
void readGraphicsLimit(const std::string& parameters, TerminalGraphics& said) {
    if (parameters.compare(0, sizeof graphicsLimitRead - 1, graphicsLimitRead) != 0) {
        return; // refused, or another item
    }
    std::string sides = parameters.substr(sizeof graphicsLimitRead - 1);
    size_t separator = sides.find(';');
    if (separator == std::string::npos) {
        return;
    }
    int width = sideLength(sides.substr(0, separator));
    int height = sideLength(sides.substr(separator + 1));
    if (width > 0 && height > 0) {
        said.graphicsWidthLimit = width;
        said.graphicsHeightLimit = height;
    }
}

void dropAnswer(AnswerReader& reader) {
    reader.headless = false;
    reader.answer.clear();
    reader.answerArrivals.clear();
    reader.overLong = false;
}

void keepTyped(AnswerReader& reader, char byte, long long arrivalMs) {
    if (reader.typed.size() < typedLimit) {
        reader.typed.push_back(byte);
        reader.typedArrivals.push_back(arrivalMs);
    }
}

// "1016;state$": the mode's state, 0 when the terminal does not know the mode.
void readPixelMouseMode(const std::string& parameters, TerminalGraphics& said) {
    if (parameters.compare(0, sizeof pixelMouseReport - 1, pixelMouseReport) != 0) {
        return;
    }
    std::string digits = parameters.substr(sizeof pixelMouseReport - 1);
    if (digits.empty() || digits.back() != modeReportIntermediate) {
        return;
    }
    digits.pop_back();
    int state = sideLength(digits);
    said.pixelMouse = state == modeSet || state == modeReset || state == modePermanentlySet;
}

// The answer begun has ended with byte: parsed when whole, dropped when it ran past the limit.
void endAnswer(AnswerReader& reader, int byte) {
    bool whole = !reader.overLong;
    if (begins(reader.answer, attributesStart)) {
        std::string parameters = reader.answer.substr(answerStartLength);
        if (byte == attributesFinal) {
            reader.attributesCame = true;
            reader.said.answered = reader.said.answered || whole;
            reader.said.sixels = whole && hasParameter(parameters, sixelAttribute);
        } else if (whole && byte == graphicsLimitFinal) {
            readGraphicsLimit(parameters, reader.said);
        } else if (whole && byte == modeReportFinal) {
            readPixelMouseMode(parameters, reader.said);
        }
    } else if (whole && reader.answer.find(kittyOk) != std::string::npos) {
        reader.said.kitty = true;
    }
    dropAnswer(reader);
}

void keepByte(AnswerReader& reader, int byte) {
    if (reader.answer.size() < answerLimit) {
        reader.answer.push_back(static_cast<char>(byte));
        reader.answerArrivals.push_back(reader.lastArrival);
    } else {
        reader.overLong = true;
    }
}

// The bytes after an answer's start: a control sequence's up to its final byte, a command
// string's up to ESC backslash.
AnswerStep continueAnswer(AnswerReader& reader, int byte) {
    if (begins(reader.answer, attributesStart)) {
        if (byte >= firstParameterByte && byte <= lastParameterByte) {
            keepByte(reader, byte);
            return AnswerStep::collecting;
        }
        if (byte >= firstFinalByte && byte <= lastFinalByte) {
            endAnswer(reader, byte);
            return AnswerStep::ended;
        }
        dropAnswer(reader); // broken off by a control byte: dropped, the byte read anew
        return feedAnswerReader(reader, byte, reader.lastArrival);
    }
    bool terminator = reader.lastByte == escapeByte && byte == stringTerminatorEnd;
    reader.lastByte = byte;
    keepByte(reader, byte);
    if (terminator) {
        endAnswer(reader, byte);
        return AnswerStep::ended;
    }
    return AnswerStep::collecting;
}

// What a run of bytes that is not the answer it looked like was: typed, and the byte after it
// read anew.
// The answer's bytes were typed: all of them, but the ESC put in front of a headless one.
void typedAfterAll(AnswerReader& reader) {
    for (size_t i = reader.headless ? 1 : 0; i < reader.answer.size(); ++i) {
        keepTyped(reader, reader.answer[i], reader.answerArrivals[i]);
    }
}

AnswerStep notAnAnswer(AnswerReader& reader, int byte, long long arrivalMs) {
    typedAfterAll(reader);
    dropAnswer(reader);
    return feedAnswerReader(reader, byte, arrivalMs);
}

// '[' with an answer owed: read as ESC [, the ESC being the one a key took.
AnswerStep feedAnswerTail(AnswerReader& reader, long long arrivalMs) {
    reader.lastArrival = arrivalMs;
    keepByte(reader, escapeByte);
    reader.headless = true;
    keepByte(reader, '[');
    return AnswerStep::collecting;
}

int millisecondsUntil(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Reads key bytes into the reader until the exchange is complete or the deadline; an answer
// begun by then (or a lone ESC or ESC [ that may begin one) gets up to the late limit more.
void receiveAnswers(AnswerReader& reader, Clock::time_point deadline) {
    reader.owed = true;
    bool extended = false;
    while (!reader.attributesCame) {
        int byte = nextKeyByte(millisecondsUntil(deadline));
        if (byte == inputNone && !reader.answer.empty() && !extended) {
            deadline = Clock::now() + std::chrono::milliseconds(terminalLateAnswerLimitMs);
            extended = true;
            continue;
        }
        if (byte < 0) {
            break;
        }
        feedAnswerReader(reader, byte, lastKeyArrivalMs());
    }
    finishAnswerReader(reader);
}

// Standard input and output are one and the same terminal.
bool sameTerminal() {
    struct stat in;
    struct stat out;
    return isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0 &&
           fstat(STDIN_FILENO, &in) == 0 && fstat(STDOUT_FILENO, &out) == 0 &&
           in.st_rdev == out.st_rdev;
}

// The Linux console would print the kitty query as text, GNU screen and tmux would take it for a
// title; none of them passes kitty images on. An xterm name is also what PuTTY and older
// terminals give, which may show an unknown application command as text: only the names of
// the kitty protocol's own terminals are asked.
bool kittyQueryFits() {
    const char* term = std::getenv("TERM");
    std::string name = term != nullptr ? term : "";
    bool multiplexed = std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr;
    bool kittyName =
        name.find("kitty") != std::string::npos || name.find("ghostty") != std::string::npos;
    bool xtermName = name.rfind("xterm", 0) == 0 && !kittyName;
    return !multiplexed && !xtermName && name != "linux" && name.rfind("screen", 0) != 0 &&
           name.rfind("tmux", 0) != 0;
}

// The answer is no longer owed: the key mode it held goes, and the lines are the terminal's.
void stopOwing() {
    if (answerPending) {
        answerPending = false;
        setLineFetcher(nullptr);
        endKeyMode();
    }
}

// A late answer adds to what the first one said.
void addAnswer(const AnswerReader& reader) {
    told.answered = told.answered || reader.said.answered;
    told.sixels = told.sixels || reader.said.sixels;
    told.kitty = told.kitty || reader.said.kitty;
    told.pixelMouse = told.pixelMouse || reader.said.pixelMouse;
    if (reader.said.graphicsWidthLimit > 0) {
        told.graphicsWidthLimit = reader.said.graphicsWidthLimit;
        told.graphicsHeightLimit = reader.said.graphicsHeightLimit;
    }
}

// The attributes close the exchange.
void takeAnswer(const AnswerReader& reader) {
    addAnswer(reader);
    if (reader.attributesCame) {
        stopOwing();
    }
}

void handBackTyped(const AnswerReader& reader, size_t from = 0) {
    if (from < reader.typed.size()) {
        handBackKeyBytes(reader.typed.data() + from, reader.typed.size() - from,
                         reader.typedArrivals.data() + from);
    }
}

bool owedUntilPassed() {
    return Clock::now() >= askedAt + std::chrono::milliseconds(terminalAnswerOwedMs);
}

// How a byte is echoed: as itself, a control byte as ^ and its letter, as a terminal does.
constexpr int controlEchoFlip = 0x40;
constexpr int firstPrintableByte = 0x20;
constexpr char deleteByte = 0x7F;
constexpr char backspaceByte = '\b';

bool echoedAsControl(char byte) {
    auto code = static_cast<unsigned char>(byte);
    return (code < firstPrintableByte && byte != '\t' && byte != '\n') || byte == deleteByte;
}

void echoBytes(const std::string& bytes) {
    fwrite(bytes.data(), 1, bytes.size(), stdout);
    fflush(stdout);
}

void echoTyped(char byte) {
    if (echoedAsControl(byte)) {
        echoBytes(std::string{'^', static_cast<char>(byte ^ controlEchoFlip)});
    } else {
        echoBytes(std::string(1, byte));
    }
}

// Takes the last character off the line and off the screen.
void eraseLast(std::string& line) {
    constexpr int continuationMask = 0xC0;
    constexpr int continuationTag = 0x80;
    while (!line.empty() &&
           (static_cast<unsigned char>(line.back()) & continuationMask) == continuationTag) {
        line.pop_back();
    }
    if (line.empty()) {
        return;
    }
    echoBytes(echoedAsControl(line.back()) ? "\b \b\b \b" : "\b \b");
    line.pop_back();
}

// The user's line, edited as the terminal edits a line: erase, kill, end of file, line end.
struct OwedLine {
    std::string line;
    bool complete = false;
    bool ended = false; // end of file on an empty line
};

void editLine(OwedLine& owed, char byte, const struct termios& modes) {
    if (byte == '\r') {
        byte = '\n'; // as the terminal's own line input takes it
    }
    if (byte == '\n') {
        owed.line.push_back(byte);
        echoBytes("\n");
        owed.complete = true;
    } else if (byte == static_cast<char>(modes.c_cc[VEOF])) {
        owed.ended = owed.line.empty();
        owed.complete = true;
    } else if (byte == static_cast<char>(modes.c_cc[VERASE]) || byte == backspaceByte) {
        eraseLast(owed.line);
    } else if (byte == static_cast<char>(modes.c_cc[VKILL])) {
        while (!owed.line.empty()) {
            eraseLast(owed.line);
        }
    } else {
        owed.line.push_back(byte);
        echoTyped(byte);
        owed.complete = owed.line.size() >= lineReadLimit;
    }
}

// The line input's fetcher while an answer is owed: the terminal stays in key mode, so nothing
// it sends is echoed; the answer is dropped and the user's bytes are echoed here. The debt ends
// with the attributes' answer or its time, at a line's end.
LineFetch fetchOwedLine() {
    struct termios modes {};
    tcgetattr(STDIN_FILENO, &modes);
    AnswerReader reader;
    reader.owed = true;
    OwedLine owed;
    bool paid = false;
    while (!owed.complete) {
        bool begun = !owed.line.empty() || !reader.answer.empty();
        int byte = nextKeyByte(
            begun ? -1
                  : millisecondsUntil(askedAt + std::chrono::milliseconds(terminalAnswerOwedMs)));
        if (byte == inputNone) {
            stopOwing();
            return LineFetch::none;
        }
        if (byte == inputEnd) {
            finishAnswerReader(reader);
            owed.ended = owed.line.empty() && reader.typed.empty();
            owed.complete = true;
        } else if (feedAnswerReader(reader, byte, lastKeyArrivalMs()) == AnswerStep::ended) {
            addAnswer(reader);
            paid = paid || reader.attributesCame;
        }
        size_t used = 0;
        while (used < reader.typed.size() && !owed.complete) {
            editLine(owed, reader.typed[used++], modes);
        }
        handBackTyped(reader, used); // typed past the line's end: the next line's
        reader.typed.clear();
        reader.typedArrivals.clear();
    }
    addLineBytes(owed.line.data(), owed.line.size());
    if (paid || owedUntilPassed()) {
        stopOwing();
    }
    return owed.ended ? LineFetch::ended : LineFetch::line;
}

} // namespace

AnswerStep feedAnswerReader(AnswerReader& reader, int byte, long long arrivalMs) {
    long long previousArrival = reader.lastArrival;
    reader.lastArrival = arrivalMs;
    if (reader.answer.empty()) {
        if (byte == escapeByte) {
            keepByte(reader, escapeByte);
            return AnswerStep::collecting;
        }
        if (byte == '[' && reader.owed) {
            return feedAnswerTail(reader, arrivalMs);
        }
        keepTyped(reader, static_cast<char>(byte), arrivalMs);
        return AnswerStep::typed;
    }
    if (reader.answer.size() < answerStartLength) {
        std::string longer = reader.answer + static_cast<char>(byte);
        bool escapeAlone =
            reader.answer.size() == 1 && arrivalMs - previousArrival > keyGap(reader);
        if (!beginsAnAnswer(longer) || escapeAlone) {
            return notAnAnswer(reader, byte, arrivalMs);
        }
        keepByte(reader, byte);
        reader.lastByte = byte;
        return AnswerStep::collecting;
    }
    return continueAnswer(reader, byte);
}

void finishAnswerReader(AnswerReader& reader) {
    // ESC, ESC [ or ESC _ alone were keys; an answer begun and not ended is dropped whole.
    if (reader.answer.size() < answerStartLength) {
        typedAfterAll(reader);
    }
    dropAnswer(reader);
}

TerminalGraphics readGraphicsAnswers(const std::string& received, std::string& typed,
                                     bool& complete) {
    AnswerReader reader;
    for (char byte : received) {
        feedAnswerReader(reader, static_cast<unsigned char>(byte));
    }
    finishAnswerReader(reader);
    typed = reader.typed;
    complete = reader.attributesCame;
    return reader.said;
}

TerminalGraphics askTerminalGraphics() {
    if (asked) {
        return told;
    }
    asked = true;
    if (!terminalControlsEnabled() || !sameTerminal()) {
        return told;
    }
    fflush(stdout);
    beginKeyMode();
    std::string query = kittyQueryFits() ? kittyGraphicsQuery : "";
    query += graphicsLimitQuery;
    query += pixelMouseQuery;
    query += deviceAttributesQuery;
    writeTerminalBytes(query.data(), query.size());
    fflush(stdout);
    askedAt = Clock::now();
    AnswerReader reader;
    receiveAnswers(reader, askedAt + std::chrono::milliseconds(terminalAnswerLimitMs));
    told = reader.said;
    handBackTyped(reader);
    // Until the answer is in, the terminal must not echo it: this key mode stays on.
    answerPending = !reader.attributesCame;
    if (!answerPending) {
        endKeyMode();
    }
    return told;
}

namespace {

// Reads on while the reader collects: a key's bytes, and an answer's start, come within the gap
// of the byte before; an answer begun gets the late limit to end.
AnswerStep readOn(AnswerReader& reader, AnswerStep step) {
    while (step == AnswerStep::collecting) {
        int gap =
            reader.answer.size() < answerStartLength ? keyGap(reader) : terminalLateAnswerLimitMs;
        long long left = reader.lastArrival + gap - monotonicMs();
        int byte = nextKeyByte(static_cast<int>(std::max(left, 0LL)));
        if (byte < 0) {
            break;
        }
        step = feedAnswerReader(reader, byte, lastKeyArrivalMs());
    }
    finishAnswerReader(reader);
    if (step == AnswerStep::ended) {
        takeAnswer(reader);
    }
    return step;
}

} // namespace

bool takeAnswerTail() {
    if (!answerPending) {
        return false;
    }
    AnswerReader reader;
    AnswerStep step = readOn(reader, feedAnswerTail(reader, lastKeyArrivalMs()));
    // Typed: the '[' was a key, and what followed it goes back for the next keys.
    if (step != AnswerStep::ended && !reader.typed.empty() && reader.typed[0] == '[') {
        handBackTyped(reader, 1);
        return false;
    }
    handBackTyped(reader);
    return true;
}

AfterEscape takeAnswerAfterEscape(int keyGapMs) {
    AnswerReader reader;
    reader.keyGapMs = keyGapMs;
    readOn(reader, feedAnswerReader(reader, escapeByte, lastKeyArrivalMs()));
    // Nothing was typed before the key wait's ESC: when it turned out a key, it is the first
    // typed byte; an answer it began, ended or cut off, leaves the typed bytes all the user's.
    bool escapeWasKey = !reader.typed.empty() && reader.typed[0] == static_cast<char>(escapeByte);
    if (!escapeWasKey) {
        handBackTyped(reader); // keys typed after an answer, or after one cut off and dropped
        return AfterEscape::answer;
    }
    // A key: what followed its ESC goes back for the key's own reading.
    handBackTyped(reader, 1);
    bool alone = reader.typed.size() == 1 ||
                 reader.typedArrivals[1] - reader.typedArrivals[0] > keyGap(reader);
    return alone ? AfterEscape::escapeAlone : AfterEscape::keySequence;
}

void awaitLateTerminalAnswer() {
    if (!answerPending) {
        return;
    }
    AnswerReader reader;
    receiveAnswers(reader, askedAt + std::chrono::milliseconds(terminalLateAnswerLimitMs));
    takeAnswer(reader);
    handBackTyped(reader);
    if (answerPending) {
        setLineFetcher(fetchOwedLine);
    }
}
