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
    // A line of exactly the limit still ends with its own line end.
    if (taken == lineReadLimit && (c = std::getc(in)) != '\n' && c != EOF) {
        std::ungetc(c, in);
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
