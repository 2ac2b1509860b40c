#include "info_scanner.h"

#include <strings.h>

namespace {

int peekChar(InfoScanner& s) {
    return peekByte(s.bytes);
}

int takeChar(InfoScanner& s) {
    return takeByte(s.bytes);
}

bool isBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isSymbol(int c) {
    return c == '{' || c == '}' || c == '=' || c == ',' || c == ';';
}

void keep(InfoWord& word, int c) {
    if (word.length < mapTitleLimit) {
        word.text[word.length++] = static_cast<char>(c);
        word.text[word.length] = '\0';
    } else {
        word.cut = true;
    }
}

void skipLine(InfoScanner& s) {
    for (int c = peekChar(s); c != noByte && c != '\n'; c = peekChar(s)) {
        takeChar(s);
    }
}

// After "/*": false when the lump ends inside the comment.
bool skipBlockComment(InfoScanner& s) {
    for (bool star = false;;) {
        int c = takeChar(s);
        if (c == noByte) {
            return false;
        }
        if (star && c == '/') {
            return true;
        }
        star = c == '*';
    }
}

int escaped(int c) {
    switch (c) {
    case 'n':
        return '\n';
    case 't':
        return '\t';
    case 'r':
        return '\r';
    default:
        return c; // \" \\ and any other character stand for themselves
    }
}

void scanString(InfoScanner& s, InfoWord& word) {
    word.kind = InfoToken::string;
    for (int c = takeChar(s); c != noByte; c = takeChar(s)) {
        if (c == '"') {
            return;
        }
        if (c == '\\') {
            c = takeChar(s);
            if (c == noByte) {
                break;
            }
            c = escaped(c);
        }
        keep(word, c);
    }
    word.kind = InfoToken::broken;
}

bool endsWord(int c) {
    return c == noByte || isBlank(c) || c == '"' || isSymbol(c);
}

void scanWord(InfoScanner& s, InfoWord& word, int first) {
    word.kind = InfoToken::word;
    keep(word, first);
    for (int c = peekChar(s); !endsWord(c); c = peekChar(s)) {
        keep(word, takeChar(s));
    }
}

} // namespace

void startInfoScanner(InfoScanner& scanner, WadFile& wad, LumpLocation lump, SemicolonUse use) {
    startByteStream(scanner.bytes, wad, lump);
    scanner.semicolon = use;
}

void nextInfoToken(InfoScanner& s, InfoWord& word) {
    word = InfoWord{};
    for (int c = takeChar(s); c != noByte; c = takeChar(s)) {
        if (isBlank(c)) {
            continue;
        }
        if (c == ';' && s.semicolon == SemicolonUse::comment) {
            skipLine(s);
            continue;
        }
        if (c == '/' && (peekChar(s) == '/' || peekChar(s) == '*')) {
            if (takeChar(s) == '/') {
                skipLine(s);
            } else if (!skipBlockComment(s)) {
                word.kind = InfoToken::broken;
                return;
            }
            continue;
        }
        if (c == '"') {
            scanString(s, word);
        } else if (isSymbol(c)) {
            word.kind = InfoToken::symbol;
            keep(word, c);
        } else {
            scanWord(s, word, c);
        }
        return;
    }
}

bool wordIs(const InfoWord& word, const char* name) {
    return word.kind == InfoToken::word && !word.cut && strcasecmp(word.text, name) == 0;
}

bool isSymbolWord(const InfoWord& word, char symbol) {
    return word.kind == InfoToken::symbol && word.text[0] == symbol;
}
