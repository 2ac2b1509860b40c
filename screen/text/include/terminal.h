#pragma once
// The terminal behind standard output and standard input: the one place that writes control
// sequences and changes terminal modes, and puts everything back on every way out of the
// program (exit and the fatal signals).

// Looks at the terminal once and installs the restore paths; every screen operation calls it
// first.
void prepareTerminal();

// True when control sequences may go out: standard output is a terminal and TERM names one
// (set, not "dumb"). Otherwise the programs write only their own texts.
bool terminalControlsEnabled();

enum class TerminalAction {
    resetAttributes, // SGR reset
    clearScreen,     // whole screen in the current background, cursor home
    cursorHome,
    enterAlternate,  // alternate screen (pictures only), cursor hidden
    leaveAlternate,  // back to the main screen as it was, attributes reset, cursor shown
    mouseReportsOn,  // button and drag reports in the SGR form
    pixelMouseOn,    // their positions in pixels (mode 1016), after mouseReportsOn
    mouseReportsOff, // none; also the first thing put back on every way out
};

// Writes an action's control sequence through stdout, so it stays in order with the text; does
// nothing when controls are not enabled.
void writeTerminalAction(TerminalAction action);
// Text colours as PC palette indices: background and foreground for the text printed after.
void writeTerminalColours(int background, int foreground);
// Writes bytes that form control sequences (a picture) through stdout, only when enabled.
void writeTerminalBytes(const char* bytes, unsigned long length);
// How many colours the terminal has by its description (8 when it does not say).
int terminalColourCount();
// The ANSI colour number, 0 to 15, of a PC palette index; 8 and up are the bright ones.
int ansiColourNumber(int pcColour);
inline constexpr int ansiBrightColours = 8;

// Non-canonical, no-echo mode on standard input from the first beginKeyMode to the endKeyMode
// that matches it, however they nest (a picture shown holds it across its key waits, an answer
// the terminal still owes holds it until it came); nothing when standard input is not a
// terminal. Signals stay on, so Ctrl-C still ends the program.
void beginKeyMode();
void endKeyMode();

// True once after the program was continued from a stop (Ctrl-Z): a picture must be drawn again.
bool takeTerminalResumed();

// The terminal's size in cells and, when it tells, in pixels (0 when unknown). False when
// standard output is not a terminal.
struct TerminalSize {
    int cellColumns;
    int cellRows;
    int pixelWidth;
    int pixelHeight;
};
bool queryTerminalSize(TerminalSize& size);
