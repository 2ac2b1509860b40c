#include "info_scanner.h"

#include <limits>
#include <strings.h>

namespace {

constexpr int noChar = -1;

int peekChar(InfoScanner& s) {
    if (s.at == s.end) {
        size_t length = 0;
        s.at = nextBlock(s.reader, length);
        s.end = s.at + length;
        if (length == 0) {
            return noChar;
        }
    }
    return *s.at;
}

int takeChar(InfoScanner& s) {
    int c = peekChar(s);
    if (c != noChar) {
        ++s.at;
    }
    return c;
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
    for (int c = peekChar(s); c != noChar && c != '\n'; c = peekChar(s)) {
        ++s.at;
    }
}

// After "/*": false when the lump ends inside the comment.
bool skipBlockComment(InfoScanner& s) {
    for (bool star = false;;) {
        int c = takeChar(s);
        if (c == noChar) {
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
    for (int c = takeChar(s); c != noChar; c = takeChar(s)) {
        if (c == '"') {
            return;
        }
        if (c == '\\') {
            c = takeChar(s);
            if (c == noChar) {
                break;
            }
            c = escaped(c);
        }
        keep(word, c);
    }
    word.kind = InfoToken::broken;
}

bool endsWord(int c) {
    return c == noChar || isBlank(c) || c == '"' || isSymbol(c);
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
    startBytes(scanner.reader, wad, lump, std::numeric_limits<int64_t>::max());
    scanner.at = nullptr;
    scanner.end = nullptr;
    scanner.semicolon = use;
}

void nextInfoToken(InfoScanner& s, InfoWord& word) {
    word = InfoWord{};
    for (int c = takeChar(s); c != noChar; c = takeChar(s)) {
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
