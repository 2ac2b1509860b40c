#include "screen.h"
#include "terminal.h"

#include <algorithm>

// A terminal has the rows it has; long output scrolls.
void setTextRows(int16_t) {
    prepareTerminal();
}

void setBackgroundColour(int32_t colour) {
    writeTerminalColours(static_cast<int>(colour & pcColourMask), lightGrey);
}

// The terminal has one area, the whole screen.
void clearScreen(int16_t) {
    writeTerminalAction(TerminalAction::clearScreen);
}

int16_t textColumns() {
    TerminalSize size{};
    if (terminalControlsEnabled() && queryTerminalSize(size) && size.cellColumns > 0) {
        return static_cast<int16_t>(std::min(size.cellColumns, 32767));
    }
    return standardTextColumns;
}
