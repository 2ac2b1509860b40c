#include "terminal_query.h"

#include "key_source.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Device attributes: ESC [ ? parameters c; a parameter 4 means sixels.
constexpr char attributesStart[] = "\x1b[?";
constexpr char attributesFinal = 'c';
constexpr char sixelAttribute[] = "4";
// The kitty answer, an application program command: ESC _ G ... ESC backslash.
constexpr char kittyAnswerStart[] = "\x1b_G";
constexpr char stringTerminator[] = "\x1b\\";
constexpr char kittyOk[] = ";OK";
// More than any answer and a burst of typing; what comes beyond waits in the terminal.
constexpr size_t receiveLimit = 4096;

using Clock = std::chrono::steady_clock;

bool asked = false;
TerminalGraphics told = {false, false, false};
// Asked, and the device attributes have not come back yet: over a slow link they may still.
bool answerPending = false;
Clock::time_point askedAt;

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

// The end of a device attributes answer starting at at, or npos when there is none (yet).
size_t attributesEnd(const std::string& text, size_t at) {
    if (text.compare(at, 3, attributesStart) != 0) {
        return std::string::npos;
    }
    size_t end = text.find_first_not_of("0123456789;", at + 3);
    return end != std::string::npos && text[end] == attributesFinal ? end : std::string::npos;
}

size_t commandEnd(const std::string& text, size_t at) {
    if (text.compare(at, 3, kittyAnswerStart) != 0) {
        return std::string::npos;
    }
    size_t end = text.find(stringTerminator, at + 3);
    return end != std::string::npos ? end + 1 : std::string::npos;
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

// Standard input and output are one and the same terminal.
bool sameTerminal() {
    struct stat in;
    struct stat out;
    return isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0 &&
           fstat(STDIN_FILENO, &in) == 0 && fstat(STDOUT_FILENO, &out) == 0 &&
           in.st_rdev == out.st_rdev;
}

// What arrives on standard input until the exchange is complete or the deadline.
TerminalGraphics receiveAnswers(Clock::time_point deadline, std::string& typed, bool& complete) {
    std::string received;
    TerminalGraphics answer = {false, false, false};
    complete = false;
    while (!complete && received.size() < receiveLimit) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        struct pollfd request = {STDIN_FILENO, POLLIN, 0};
        // Past the deadline one last look still takes what has already arrived.
        auto wait = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        int ready = poll(&request, 1, wait);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        char chunk[256];
        ssize_t got = ready > 0 ? read(STDIN_FILENO, chunk, sizeof chunk) : 0;
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        received.append(chunk, static_cast<size_t>(got));
        typed.clear();
        answer = readGraphicsAnswers(received, typed, complete);
    }
    if (!complete) {
        typed.clear();
        answer = readGraphicsAnswers(received, typed, complete);
    }
    return answer;
}

// A late answer adds to what the first one said; the attributes close the exchange.
void takeAnswer(const TerminalGraphics& answer, bool complete) {
    told.answered = told.answered || answer.answered;
    told.sixels = told.sixels || answer.sixels;
    told.kitty = told.kitty || answer.kitty;
    if (complete) {
        answerPending = false;
        holdKeyMode(false);
    }
}

} // namespace

TerminalGraphics readGraphicsAnswers(const std::string& received, std::string& typed,
                                     bool& complete) {
    TerminalGraphics answer = {false, false, false};
    complete = false;
    for (size_t at = 0; at < received.size(); ++at) {
        size_t end = std::string::npos;
        if ((end = attributesEnd(received, at)) != std::string::npos) {
            complete = true;
            answer.answered = true;
            answer.sixels = hasParameter(received.substr(at + 3, end - at - 3), sixelAttribute);
        } else if ((end = commandEnd(received, at)) != std::string::npos) {
            answer.kitty =
                answer.kitty || received.substr(at, end - at).find(kittyOk) != std::string::npos;
        } else {
            typed.push_back(received[at]);
            continue;
        }
        at = end;
    }
    return answer;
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
    query += deviceAttributesQuery;
    writeTerminalBytes(query.data(), query.size());
    fflush(stdout);
    askedAt = Clock::now();
    std::string typed;
    bool complete = false;
    told =
        receiveAnswers(askedAt + std::chrono::milliseconds(terminalAnswerLimitMs), typed, complete);
    // Until the answer is in, the terminal must not echo it: key mode stays on.
    answerPending = !complete;
    holdKeyMode(answerPending);
    endKeyMode();
    keepTypedBytes(typed);
    return told;
}

bool terminalAnswerPending() {
    return answerPending;
}

bool takeLateAnswer(const std::string& sequence) {
    std::string typed;
    bool complete = false;
    TerminalGraphics answer = readGraphicsAnswers(sequence, typed, complete);
    if (!typed.empty()) {
        return false;
    }
    takeAnswer(answer, complete);
    return true;
}

void awaitLateTerminalAnswer() {
    if (!answerPending) {
        return;
    }
    std::string typed;
    bool complete = false;
    TerminalGraphics answer = receiveAnswers(
        askedAt + std::chrono::milliseconds(terminalLateAnswerLimitMs), typed, complete);
    takeAnswer(answer, true); // a terminal silent this long is not waited for again
    endKeyMode();
    keepTypedBytes(typed);
}
