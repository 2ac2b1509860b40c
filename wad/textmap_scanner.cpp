#include "textmap_scanner.h"

#include "textmap_number.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace {

// Bits of a byte's class, which the scan's loops test through one table lookup.
constexpr uint8_t spaceBit = 0x01;       // passed over between tokens
constexpr uint8_t endsWordBit = 0x02;    // a space, a symbol, a quote or a bracket
constexpr uint8_t notNameBit = 0x04;     // none of [A-Za-z0-9_]
constexpr uint8_t nulBit = 0x08;         // the NUL byte
constexpr uint8_t stringStopBit = 0x10;  // ends a string's plain run: quote, backslash, line end
constexpr uint8_t commentStopBit = 0x20; // ends a block comment's plain run: star, line end
constexpr uint8_t nameStartBit = 0x40;   // one of [A-Za-z_]

constexpr bool isSymbolChar(unsigned c) {
    return c == '{' || c == '}' || c == '=' || c == ';';
}

constexpr size_t byteValues = 256;

constexpr std::array<uint8_t, byteValues> byteClasses() {
    std::array<uint8_t, byteValues> classes{};
    for (unsigned c = 0; c < classes.size(); ++c) {
        bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
        bool nameStart = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        bool name = nameStart || (c >= '0' && c <= '9');
        bool ends = space || isSymbolChar(c) || c == '"' || c == '\'' || c == '(' || c == ')';
        classes[c] = static_cast<uint8_t>(
            (space ? spaceBit : 0) | (ends ? endsWordBit : 0) | (name ? 0 : notNameBit) |
            (c == 0 ? nulBit : 0) | (c == '"' || c == '\\' || c == '\n' ? stringStopBit : 0) |
            (c == '*' || c == '\n' ? commentStopBit : 0) | (nameStart ? nameStartBit : 0));
    }
    return classes;
}

constexpr std::array<uint8_t, byteValues> classOf = byteClasses();

bool refill(TextmapScanner& s) {
    size_t length = 0;
    s.at = nextBlock(s.reader, length);
    s.end = s.at + length;
    return length != 0;
}

// Whether a byte is left, refilling the block when it is used up.
inline bool more(TextmapScanner& s) {
    return s.at != s.end || refill(s);
}

// Appends a run of the block's bytes to the token: its first characters into text, every one
// into its length. A short run that the block's buffer holds 16 bytes of is copied as 16, which
// is one move.
constexpr size_t shortRun = 16;

void keepBytes(TextmapScanner& s, Token& token, const uint8_t* from, size_t n) {
    const uint8_t* bufferEnd = s.reader.buffer + recordBufferSize;
    if (n <= shortRun && token.length + shortRun <= tokenTextLimit &&
        bufferEnd - from >= std::ptrdiff_t{shortRun}) {
        std::memcpy(token.text + token.length, from, shortRun);
    } else if (token.length < tokenTextLimit) {
        std::memcpy(token.text + token.length, from, std::min(n, tokenTextLimit - token.length));
    }
    token.length += n;
}

void keepByte(Token& token, uint8_t c) {
    if (token.length < tokenTextLimit) {
        token.text[token.length] = static_cast<char>(c);
    }
    ++token.length;
}

void endText(Token& token) {
    token.text[std::min(token.length, tokenTextLimit)] = '\0';
}

// After "//": up to the line's end, which is left for the spaces.
void skipLineComment(TextmapScanner& s) {
    while (more(s)) {
        const void* found = std::memchr(s.at, '\n', static_cast<size_t>(s.end - s.at));
        if (found != nullptr) {
            s.at = static_cast<const uint8_t*>(found);
            return;
        }
        s.at = s.end;
    }
}

// After "/*": past its "*/"; false when the lump's end leaves it open.
bool skipBlockComment(TextmapScanner& s) {
    bool star = false;
    while (more(s)) {
        uint8_t c = *s.at++;
        if (star && c == '/') {
            return true;
        }
        s.line += c == '\n';
        star = c == '*';
        while (!star && s.at != s.end && (classOf[*s.at] & commentStopBit) == 0) {
            ++s.at;
        }
    }
    return false;
}

// After the opening quote: the string's inside up to its closing quote; false when the lump's
// end leaves it open.
bool scanString(TextmapScanner& s, Token& token) {
    token.kind = TokenKind::string;
    token.length = 0;
    while (more(s)) {
        const uint8_t* run = s.at;
        while (s.at != s.end && (classOf[*s.at] & stringStopBit) == 0) {
            ++s.at;
        }
        keepBytes(s, token, run, static_cast<size_t>(s.at - run));
        if (s.at == s.end) {
            continue;
        }
        uint8_t c = *s.at++;
        if (c == '"') {
            endText(token);
            return true;
        }
        if (c == '\\') {
            if (!more(s)) {
                break;
            }
            c = *s.at++;
        }
        s.line += c == '\n';
        keepByte(token, c);
    }
    endText(token);
    return false;
}

// A word that outgrows the text, from the run in which it does: its bytes are read on and given
// to a long number, which stands in for the text the number's kind and value are read from.
TokenKind scanLongWord(TextmapScanner& s, Token& token, const uint8_t* run, size_t before,
                       uint8_t& seen) {
    LongNumber number{};
    feedLongNumber(number, token.text, tokenTextLimit);
    run += tokenTextLimit - before;
    for (;;) {
        feedLongNumber(number, reinterpret_cast<const char*>(run), static_cast<size_t>(s.at - run));
        if (s.at != s.end || !refill(s)) {
            break;
        }
        run = s.at;
        while (s.at != s.end && (classOf[*s.at] & endsWordBit) == 0) {
            seen |= classOf[*s.at++];
        }
        token.length += static_cast<size_t>(s.at - run);
    }
    return longNumberKind(number, token.integer, token.real);
}

// The rest of a word whose first byte is kept; its kind from all its bytes.
void scanWord(TextmapScanner& s, Token& token, uint8_t first) {
    uint8_t seen = classOf[first];
    token.text[0] = static_cast<char>(first);
    token.length = 1;
    TokenKind longKind = TokenKind::word;
    bool numberRead = false;
    do {
        const uint8_t* run = s.at;
        while (s.at != s.end && (classOf[*s.at] & endsWordBit) == 0) {
            seen |= classOf[*s.at++];
        }
        size_t before = token.length;
        keepBytes(s, token, run, static_cast<size_t>(s.at - run));
        if (token.length > tokenTextLimit) {
            longKind = scanLongWord(s, token, run, before, seen);
            numberRead = true;
            break;
        }
    } while (s.at == s.end && refill(s));
    endText(token);
    bool nameStart = (classOf[first] & nameStartBit) != 0;
    if ((seen & nulBit) != 0) {
        token.kind = TokenKind::nulByte;
    } else if (nameStart && (seen & notNameBit) == 0) {
        token.kind = TokenKind::name;
    } else if (numberRead) {
        token.kind = longKind;
    } else {
        token.kind = numberKind(token.text, token.text + token.length, token.integer, token.real);
    }
}

// The end of the name at at, when a byte that ends a word follows it in the block; else nullptr.
const uint8_t* nameEnd(const uint8_t* at, const uint8_t* end) {
    if (at == end || (classOf[*at] & nameStartBit) == 0) {
        return nullptr;
    }
    while (++at != end && (classOf[*at] & notNameBit) == 0) {
    }
    return at != end && (classOf[*at] & endsWordBit) != 0 ? at : nullptr;
}

// The value at at, as peekAssignment takes it; at then after it.
bool peekValue(const uint8_t*& at, const uint8_t* end, QuickAssignment& a) {
    uint8_t c = *at;
    a.value = at;
    if ((classOf[c] & nameStartBit) != 0) {
        const uint8_t* after = nameEnd(at, end);
        if (after == nullptr) {
            return false;
        }
        a.kind = TokenKind::name;
        a.valueLength = static_cast<size_t>(after - at);
        at = after;
        return true;
    }
    if (c == '"') {
        const uint8_t* quote = at + 1;
        while (quote != end && (classOf[*quote] & stringStopBit) == 0) {
            ++quote;
        }
        if (quote == end || *quote != '"') {
            return false;
        }
        a.kind = TokenKind::string;
        at = quote + 1;
        return true;
    }
    bool sign = c == '-' || c == '+';
    ShortDecimal number = readShortDecimal(at + (sign ? 1 : 0), end);
    if (number.stop == end || (classOf[*number.stop] & endsWordBit) == 0) {
        return false;
    }
    a.kind = shortDecimalKind(number, c == '-', a.integer, a.real);
    at = number.stop;
    return a.kind != TokenKind::word;
}

} // namespace

bool peekAssignment(const TextmapScanner& s, QuickAssignment& a) {
    const uint8_t* end = s.end;
    const uint8_t* keyEnd = nameEnd(s.at, end);
    if (keyEnd == nullptr) {
        return false;
    }
    a.key = s.at;
    a.keyLength = static_cast<size_t>(keyEnd - s.at);
    a.lineEnds = 0;
    const uint8_t* at = plainSpaces(keyEnd, end, a.lineEnds);
    if (at == end || *at != '=') {
        return false;
    }
    at = plainSpaces(at + 1, end, a.lineEnds);
    if (at == end || !peekValue(at, end, a)) {
        return false;
    }
    at = plainSpaces(at, end, a.lineEnds);
    if (at == end || *at != ';') {
        return false;
    }
    a.next = at + 1;
    return true;
}

void startScanner(TextmapScanner& scanner, WadFile& wad, LumpLocation lump) {
    startBytes(scanner.reader, wad, lump, std::numeric_limits<int64_t>::max());
    scanner.at = nullptr;
    scanner.end = nullptr;
    scanner.line = 1;
}

bool nextToken(TextmapScanner& s, Token& token, const char*& what) {
    while (more(s)) {
        while (s.at != s.end && (classOf[*s.at] & spaceBit) != 0) {
            s.line += *s.at++ == '\n';
        }
        if (s.at == s.end) {
            continue;
        }
        token.line = s.line;
        uint8_t c = *s.at++;
        if (c == '"') {
            what = "a string is not closed";
            return scanString(s, token);
        }
        if (c == '/' && more(s) && (*s.at == '/' || *s.at == '*')) {
            if (*s.at++ == '/') {
                skipLineComment(s);
            } else if (!skipBlockComment(s)) {
                what = "a comment is not closed";
                return false;
            }
            continue;
        }
        if (isSymbolChar(c)) {
            token.kind = TokenKind::symbol;
            token.length = 1;
            token.text[0] = static_cast<char>(c);
            token.text[1] = '\0';
            return true;
        }
        scanWord(s, token, c);
        return true;
    }
    token.kind = TokenKind::end;
    token.line = s.line;
    token.length = 0;
    token.text[0] = '\0';
    return true;
}
