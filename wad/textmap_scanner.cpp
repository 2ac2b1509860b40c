#include "textmap_scanner.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <limits>

namespace {

constexpr int noChar = -1;

int peekChar(TextmapScanner& s) {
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

void skipChar(TextmapScanner& s) {
    if (*s.at == '\n') {
        ++s.line;
    }
    ++s.at;
}

bool isSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isSymbol(int c) {
    return c == '{' || c == '}' || c == '=' || c == ';';
}

// Ends a word: a space, a symbol, a quote or a bracket.
bool endsWord(int c) {
    return c == noChar || isSpace(c) || isSymbol(c) || c == '"' || c == '\'' || c == '(' ||
           c == ')';
}

void keep(Token& token, size_t& length, int c) {
    if (length < tokenTextLimit) {
        token.text[length++] = static_cast<char>(c);
        token.text[length] = '\0';
    } else {
        token.cut = true;
    }
}

// After a "/" that may begin a comment; false for one the lump's end leaves open. A "/" that
// begins none is the start of a word, and slash says so.
bool skipComment(TextmapScanner& s, bool& slash) {
    int c = peekChar(s);
    slash = c != '/' && c != '*';
    if (slash) {
        return true;
    }
    skipChar(s);
    if (c == '/') {
        for (c = peekChar(s); c != noChar && c != '\n'; c = peekChar(s)) {
            skipChar(s);
        }
        return true;
    }
    for (bool star = false; (c = peekChar(s)) != noChar; star = c == '*') {
        skipChar(s);
        if (star && c == '/') {
            return true;
        }
    }
    return false;
}

bool isNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isName(const char* text) {
    for (const char* c = text; *c != '\0'; ++c) {
        if (!isNameStart(*c) && !(c != text && *c >= '0' && *c <= '9')) {
            return false;
        }
    }
    return true;
}

// Integer or real when the whole text is one, without locale: [+-] then digits (or 0x and hex).
TokenKind numberKind(Token& t) {
    const char* first = t.text + (t.text[0] == '+' || t.text[0] == '-' ? 1 : 0);
    const char* last = t.text + std::strlen(t.text);
    bool negative = t.text[0] == '-';
    bool hex = first[0] == '0' && (first[1] == 'x' || first[1] == 'X');
    const char* digits = first + (hex ? 2 : 0);
    // from_chars takes a sign of its own, which after the one above would make --5 a number.
    bool digitFirst = hex ? std::isxdigit(static_cast<unsigned char>(*digits)) != 0
                          : *digits >= '0' && *digits <= '9';
    auto whole = std::from_chars(digits, last, t.integer, hex ? 16 : 10);
    if (digitFirst && whole.ec == std::errc{} && whole.ptr == last && last > digits) {
        t.integer = negative ? -t.integer : t.integer;
        t.real = static_cast<double>(t.integer);
        return TokenKind::integer;
    }
    if (hex || !((*first >= '0' && *first <= '9') || *first == '.')) {
        return TokenKind::word;
    }
    auto real = std::from_chars(first, last, t.real);
    if (real.ec != std::errc{} || real.ptr != last) {
        return TokenKind::word;
    }
    t.real = negative ? -t.real : t.real;
    return TokenKind::real;
}

void scanWord(TextmapScanner& s, Token& token, size_t& length) {
    for (int c = peekChar(s); !endsWord(c); c = peekChar(s)) {
        keep(token, length, c);
        skipChar(s);
    }
    if (token.cut) {
        token.kind = TokenKind::word;
    } else if (isName(token.text)) {
        token.kind = TokenKind::name;
    } else {
        token.kind = numberKind(token);
    }
}

bool scanString(TextmapScanner& s, Token& token) {
    size_t length = 0;
    token.kind = TokenKind::string;
    for (int c = peekChar(s); c != noChar; c = peekChar(s)) {
        skipChar(s);
        if (c == '"') {
            return true;
        }
        if (c == '\\' && (c = peekChar(s)) != noChar) {
            skipChar(s);
        }
        keep(token, length, c);
    }
    return false;
}

} // namespace

void startScanner(TextmapScanner& scanner, WadFile& wad, LumpLocation lump) {
    startBytes(scanner.reader, wad, lump, std::numeric_limits<int64_t>::max());
    scanner.at = nullptr;
    scanner.end = nullptr;
    scanner.line = 1;
}

bool nextToken(TextmapScanner& s, Token& token, const char*& what) {
    token = Token{};
    size_t length = 0;
    for (int c = peekChar(s); c != noChar; c = peekChar(s)) {
        token.line = s.line;
        skipChar(s);
        if (isSpace(c)) {
            continue;
        }
        bool slash = false;
        if (c == '/' && !skipComment(s, slash)) {
            what = "a comment is not closed";
            return false;
        }
        if (c == '/' && !slash) {
            continue;
        }
        if (c == '"') {
            what = "a string is not closed";
            return scanString(s, token);
        }
        keep(token, length, c);
        if (isSymbol(c)) {
            token.kind = TokenKind::symbol;
        } else {
            scanWord(s, token, length);
        }
        return true;
    }
    token.line = s.line;
    return true;
}
