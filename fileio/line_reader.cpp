#include "line_reader.h"

bool readBoundedLine(FILE* in, char* field, size_t fieldSize) {
    size_t kept = 0;
    size_t taken = 0;
    int c = EOF;
    while (taken < lineReadLimit && (c = std::getc(in)) != EOF && c != '\n') {
        ++taken;
        if (kept + 1 < fieldSize) {
            field[kept++] = static_cast<char>(c);
        }
    }
    if (fieldSize > 0) {
        field[kept] = '\0';
    }
    if (c == EOF && taken == 0) {
        std::clearerr(in);
        return false;
    }
    return true;
}
