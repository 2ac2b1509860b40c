#pragma once
// The tokens of a TEXTMAP, read from the lump block by block: names, numbers, strings, other
// words and the four symbols, with the line each stands on. Comments are passed over.

#include "record_reader.h"
#include "textmap_token_kind.h"

#include <cstddef>
#include <cstdint>

// Only the fields of the token's kind are set; text always is.
struct Token {
    TokenKind kind;
    int64_t line;                  // from 1; a lump of 2^31 bytes has fewer line ends
    size_t length;                 // of the whole token (a string's inside)
    char text[tokenTextLimit + 1]; // its first characters, zero-ended
    int64_t integer;               // of an integer
    double real;                   // of an integer or a real
};

struct TextmapScanner {
    RecordReader reader;
    const uint8_t* at = nullptr;
    const uint8_t* end = nullptr;
    int64_t line = 1;
};

void startScanner(TextmapScanner& scanner, WadFile& wad, LumpLocation lump);
// The next token; false, with what set, for a comment or string that the lump's end leaves open.
bool nextToken(TextmapScanner& scanner, Token& token, const char*& what);

// Takes the symbol when plain spaces and then it come next in the block; false, with nothing
// taken but the spaces, for anything else, which nextToken then reads. Inline: half of a text's
// tokens are the symbols its parser expects.
inline bool takeSymbol(TextmapScanner& scanner, char symbol) {
    const uint8_t* at = scanner.at;
    while (at != scanner.end && (*at == ' ' || *at == '\n' || *at == '\t' || *at == '\r')) {
        scanner.line += *at++ == '\n';
    }
    scanner.at = at;
    if (at == scanner.end || *at != static_cast<uint8_t>(symbol)) {
        return false;
    }
    scanner.at = at + 1;
    return true;
}
