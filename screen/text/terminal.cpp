#include "terminal.h"

#include "interrupted_call.h"
#include "signal_cleanup.h"
#include "terminfo_library.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Fully expanded sequences, ready to write; they are fixed once prepared, so the signal handlers
// may read them.
struct Sequences {
    std::string reset;
    std::string clear;
    std::string home;
    std::string enterAlternate;
    std::string leaveAlternate;
    std::string hideCursor;
    std::string showCursor;
    const char* setBackground = nullptr; // terminfo forms taking a colour number, or null
    const char* setForeground = nullptr;
    int colourCount = 8;
};

bool prepared = false;
bool controls = false;
Sequences sequences;

// Mouse reports asked for: buttons with drags (1002), in the SGR form (1006).
constexpr char mouseOnSequence[] = "\x1b[?1002h\x1b[?1006h";
constexpr char mouseOffSequence[] = "\x1b[?1016l\x1b[?1006l\x1b[?1002l";
constexpr char pixelMouseSequence[] = "\x1b[?1016h";

volatile sig_atomic_t attributesChanged = 0;
volatile sig_atomic_t mouseReporting = 0;
volatile sig_atomic_t pixelMouse = 0;
volatile sig_atomic_t inAlternate = 0;
volatile sig_atomic_t inKeyMode = 0;
// Holders of key mode, nested: a picture shown, a key wait, an answer the terminal owes.
int keyModeHolders = 0;
volatile sig_atomic_t resumed = 0;
struct termios savedModes;
// The colours last set, written again when the program continues after a stop.
char lastColours[64];
volatile sig_atomic_t lastColoursLength = 0;

std::string* expandInto = nullptr;

int appendExpanded(int c) {
    expandInto->push_back(static_cast<char>(c));
    return c;
}

// Applies the terminfo padding rules once, so writing later is a plain copy.
std::string expand(const char* capability) {
    std::string out;
    if (capability != nullptr) {
        expandInto = &out;
        terminfoLibrary()->tputs(capability, 1, appendExpanded);
        expandInto = nullptr;
    }
    return out;
}

const char* stringCapability(const char* name) {
    const char* value = terminfoLibrary()->tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
        return nullptr;
    }
    return value;
}

// ECMA-48 forms for a TERM that the terminfo database does not know.
void loadFixedSequences() {
    sequences.reset = "\x1b[0m";
    sequences.clear = "\x1b[H\x1b[2J";
    sequences.home = "\x1b[H";
    sequences.enterAlternate = "\x1b[?1049h";
    sequences.leaveAlternate = "\x1b[?1049l";
    sequences.hideCursor = "\x1b[?25l";
    sequences.showCursor = "\x1b[?25h";
    sequences.setBackground = "\x1b[4%p1%dm";
    sequences.setForeground = "\x1b[3%p1%dm";
}

void loadSequences(const char* term) {
    int status = 0;
    const TerminfoLibrary* terminfo = terminfoLibrary();
    if (terminfo == nullptr || terminfo->setupterm(term, STDOUT_FILENO, &status) != 0) {
        loadFixedSequences();
        return;
    }
    sequences.reset = expand(stringCapability("sgr0"));
    sequences.clear = expand(stringCapability("clear"));
    sequences.home = expand(stringCapability("home"));
    if (sequences.home.empty()) {
        const char* move = stringCapability("cup");
        sequences.home = move != nullptr ? expand(terminfo->tiparm(move, 0, 0)) : std::string();
    }
    const char* enter = stringCapability("smcup");
    const char* leave = stringCapability("rmcup");
    // Without an alternate screen a picture is drawn over the text and cleared afterwards.
    sequences.enterAlternate = enter != nullptr ? expand(enter) : sequences.clear;
    sequences.leaveAlternate = leave != nullptr ? expand(leave) : sequences.clear;
    sequences.hideCursor = expand(stringCapability("civis"));
    sequences.showCursor = expand(stringCapability("cnorm"));
    sequences.setBackground = stringCapability("setab");
    sequences.setForeground = stringCapability("setaf");
    int colours = terminfo->tigetnum("colors");
    sequences.colourCount = colours > 0 ? colours : 8;
}

void writeRaw(const char* bytes, size_t length) {
    while (length > 0) {
        ssize_t written = retryInterrupted([&] { return write(STDOUT_FILENO, bytes, length); });
        if (written <= 0) {
            return;
        }
        bytes += written;
        length -= static_cast<size_t>(written);
    }
}

void writeRaw(const std::string& bytes) {
    writeRaw(bytes.data(), bytes.size());
}

void applyKeyModes() {
    struct termios modes = savedModes;
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

// Puts the terminal back with async-signal-safe calls only, in the order that leaves the shell
// its default colours (mouse reports off first, so none reaches the shell): leaving the alternate
// screen restores the attributes saved on entry (the menu's blue), so they are reset after it; then
// the cursor and the modes. Text still in the stdout buffer is the caller's to flush first.
void putTerminalBack() {
    if (controls && mouseReporting) {
        writeRaw(mouseOffSequence, sizeof mouseOffSequence - 1);
        mouseReporting = 0;
    }
    if (controls && inAlternate) {
        writeRaw(sequences.leaveAlternate);
        writeRaw(sequences.reset);
        writeRaw(sequences.showCursor);
        inAlternate = 0;
        attributesChanged = 0;
    }
    if (controls && attributesChanged) {
        writeRaw(sequences.reset);
        attributesChanged = 0;
    }
    if (inKeyMode) {
        tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
        inKeyMode = 0;
    }
}

void restoreAtExit() {
    fflush(stdout);
    putTerminalBack();
}

void putTerminalBackOnSignal(int) {
    putTerminalBack();
}

// The signals that end the program with the terminal still in the program's modes: the user's
// and the system's, and a fault of the program itself.
constexpr int endingSignals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT,
                                 SIGABRT, SIGSEGV, SIGBUS, SIGFPE};

void onStop(int);

void installStopHandler() {
    struct sigaction current;
    if (sigaction(SIGTSTP, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
        return; // an ignored stop stays ignored (background jobs)
    }
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onStop;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTSTP, &action, nullptr);
}

// Ctrl-Z: give the shell a sane terminal while stopped, take the program's state back after.
void onStop(int) {
    int savedErrno = errno;
    bool keyMode = inKeyMode != 0;
    bool alternate = inAlternate != 0;
    bool coloured = attributesChanged != 0;
    bool mouse = mouseReporting != 0;
    putTerminalBack();
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTSTP, &action, nullptr);
    sigset_t stopOnly;
    sigemptyset(&stopOnly);
    sigaddset(&stopOnly, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stopOnly, nullptr);
    raise(SIGTSTP);
    installStopHandler();
    if (keyMode && tcgetattr(STDIN_FILENO, &savedModes) == 0) {
        inKeyMode = 1;
        applyKeyModes();
    }
    if (controls && alternate) {
        inAlternate = 1;
        writeRaw(sequences.enterAlternate);
        writeRaw(sequences.hideCursor);
        resumed = 1;
    }
    if (controls && mouse) {
        mouseReporting = 1;
        writeRaw(mouseOnSequence, sizeof mouseOnSequence - 1);
        if (pixelMouse) {
            writeRaw(pixelMouseSequence, sizeof pixelMouseSequence - 1);
        }
    }
    if (controls && coloured) {
        attributesChanged = 1;
        writeRaw(lastColours, static_cast<size_t>(lastColoursLength));
    }
    errno = savedErrno;
}

void installSignalHandlers() {
    addSignalCleanup(putTerminalBackOnSignal, signalList(endingSignals));
    installStopHandler();
}

bool termIsUsable(const char* term) {
    return term != nullptr && term[0] != '\0' && std::strcmp(term, "dumb") != 0;
}

// A terminal of fewer than 16 colours gets the bright ones as their base colour.
int terminalColour(int pcColour) {
    int ansi = ansiColourNumber(pcColour);
    return sequences.colourCount >= 2 * ansiBrightColours ? ansi : ansi % ansiBrightColours;
}

std::string colourSequence(const char* form, int pcColour) {
    const TerminfoLibrary* terminfo = terminfoLibrary();
    if (form == nullptr || terminfo == nullptr) {
        return std::string();
    }
    return expand(terminfo->tiparm(form, terminalColour(pcColour)));
}

} // namespace

// The PC orders red and blue the other way.
int ansiColourNumber(int pcColour) {
    static constexpr int ansiOrder[2 * ansiBrightColours] = {0, 4,  2,  6,  1, 5,  3,  7,
                                                             8, 12, 10, 14, 9, 13, 11, 15};
    return ansiOrder[pcColour & (2 * ansiBrightColours - 1)];
}

void prepareTerminal() {
    if (prepared) {
        return;
    }
    prepared = true;
    const char* term = std::getenv("TERM");
    controls = isatty(STDOUT_FILENO) != 0 && termIsUsable(term);
    if (controls) {
        loadSequences(term);
    }
    std::atexit(restoreAtExit);
    installSignalHandlers();
}

bool terminalControlsEnabled() {
    prepareTerminal();
    return controls;
}

void writeTerminalAction(TerminalAction action) {
    prepareTerminal();
    if (!controls) {
        return;
    }
    switch (action) {
    case TerminalAction::resetAttributes:
        fputs(sequences.reset.c_str(), stdout);
        attributesChanged = 0;
        lastColoursLength = 0;
        break;
    case TerminalAction::clearScreen:
        fputs(sequences.clear.c_str(), stdout);
        break;
    case TerminalAction::cursorHome:
        fputs(sequences.home.c_str(), stdout);
        break;
    case TerminalAction::enterAlternate:
        inAlternate = 1;
        fputs(sequences.enterAlternate.c_str(), stdout);
        fputs(sequences.hideCursor.c_str(), stdout);
        break;
    case TerminalAction::mouseReportsOn:
        fputs(mouseOnSequence, stdout);
        mouseReporting = 1;
        break;
    case TerminalAction::pixelMouseOn:
        fputs(pixelMouseSequence, stdout);
        pixelMouse = 1;
        break;
    case TerminalAction::mouseReportsOff:
        fputs(mouseOffSequence, stdout);
        fflush(stdout);
        mouseReporting = 0;
        pixelMouse = 0;
        break;
    case TerminalAction::leaveAlternate:
        fputs(sequences.leaveAlternate.c_str(), stdout);
        fputs(sequences.reset.c_str(), stdout);
        fputs(sequences.showCursor.c_str(), stdout);
        fflush(stdout);
        inAlternate = 0;
        attributesChanged = 0;
        lastColoursLength = 0;
        break;
    }
}

void writeTerminalColours(int background, int foreground) {
    prepareTerminal();
    if (!controls) {
        return;
    }
    std::string both = colourSequence(sequences.setBackground, background) +
                       colourSequence(sequences.setForeground, foreground);
    fputs(both.c_str(), stdout);
    attributesChanged = 1;
    if (both.size() < sizeof lastColours) {
        lastColoursLength = 0;
        std::memcpy(lastColours, both.data(), both.size());
        lastColoursLength = static_cast<sig_atomic_t>(both.size());
    }
}

void writeTerminalBytes(const char* bytes, unsigned long length) {
    prepareTerminal();
    if (controls) {
        fwrite(bytes, 1, length, stdout);
    }
}

int terminalColourCount() {
    prepareTerminal();
    return sequences.colourCount;
}

void beginKeyMode() {
    prepareTerminal();
    if (keyModeHolders++ > 0 || isatty(STDIN_FILENO) == 0 ||
        tcgetattr(STDIN_FILENO, &savedModes) != 0) {
        return;
    }
    inKeyMode = 1;
    applyKeyModes();
}

void endKeyMode() {
    if (keyModeHolders == 0 || --keyModeHolders > 0) {
        return;
    }
    if (inKeyMode) {
        tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
        inKeyMode = 0;
    }
}

bool takeTerminalResumed() {
    if (!resumed) {
        return false;
    }
    resumed = 0;
    return true;
}

bool queryTerminalSize(TerminalSize& size) {
    struct winsize window;
    if (isatty(STDOUT_FILENO) == 0 || ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) != 0) {
        return false;
    }
    size.cellColumns = window.ws_col;
    size.cellRows = window.ws_row;
    size.pixelWidth = window.ws_xpixel;
    size.pixelHeight = window.ws_ypixel;
    return size.cellColumns > 0 && size.cellRows > 0;
}
