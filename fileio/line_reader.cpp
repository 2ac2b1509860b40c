#include "line_reader.h"

#include "standard_input.h"

bool readBoundedLine(char* field, size_t fieldSize) {
    size_t kept = 0;
    size_t taken = 0;
    int c = inputEnd;
    while (taken < lineReadLimit && (c = nextLineByte()) != inputEnd && c != '\n') {
        ++taken;
        if (kept + 1 < fieldSize) {
            field[kept++] = static_cast<char>(c);
        }
    }
    // A line of exactly the limit still ends with its own line end.
    if (taken == lineReadLimit && (c = nextLineByte()) != '\n' && c != inputEnd) {
        handBackLineByte(c);
    }
    if (fieldSize > 0) {
        field[kept] = '\0';
    }
    return !(c == inputEnd && taken == 0);
}
