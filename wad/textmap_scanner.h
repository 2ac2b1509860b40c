#pragma once
// The tokens of a TEXTMAP, read from the lump block by block: names, numbers, strings, other
// words and the four symbols, with the line each stands on. Comments are passed over.

#include "record_reader.h"

#include <cstdint>

enum class TokenKind {
    end,     // the lump is read
    name,    // [A-Za-z_][A-Za-z0-9_]*
    integer, // decimal or 0x hexadecimal, signed
    real,    // digits with a point or an exponent
    string,  // "...", escapes kept
    word,    // any other run of characters
    symbol,  // one of { } = ;
};

inline constexpr int tokenTextLimit = 64;

struct Token {
    TokenKind kind = TokenKind::end;
    int32_t line = 1;
    char text[tokenTextLimit + 1] = {}; // the first characters, zero-ended (a string's inside)
    bool cut = false;                   // longer than text holds
    int64_t integer = 0;                // of an integer
    double real = 0;                    // of an integer or a real
};

struct TextmapScanner {
    RecordReader reader;
    const uint8_t* at = nullptr;
    const uint8_t* end = nullptr;
    int32_t line = 1;
};

void startScanner(TextmapScanner& scanner, WadFile& wad, LumpLocation lump);
// The next token; false, with what set, for a comment or string that the lump's end leaves open.
bool nextToken(TextmapScanner& scanner, Token& token, const char*& what);
