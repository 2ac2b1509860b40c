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

// Plain spaces (space, tab, line ends) from at, their line ends counted.
inline const uint8_t* plainSpaces(const uint8_t* at, const uint8_t* end, int64_t& lineEnds) {
    while (at != end && (*at == ' ' || *at == '\n' || *at == '\t' || *at == '\r')) {
        lineEnds += *at++ == '\n';
    }
    return at;
}

// Takes the symbol when plain spaces and then it come next in the block; false, with nothing
// taken but the spaces, for anything else, which nextToken then reads. Inline: half of a text's
// tokens are the symbols its parser expects.
inline bool takeSymbol(TextmapScanner& scanner, char symbol) {
    const uint8_t* at = plainSpaces(scanner.at, scanner.end, scanner.line);
    scanner.at = at;
    if (at == scanner.end || *at != static_cast<uint8_t>(symbol)) {
        return false;
    }
    scanner.at = at + 1;
    return true;
}

// `key = value;` as editors write it, wholly in the block at hand: plain spaces, a name, and a
// value that is a short decimal, a name or a string without escapes or line ends.
struct QuickAssignment {
    const uint8_t* key;
    size_t keyLength;
    TokenKind kind;       // integer, real, name or string
    const uint8_t* value; // the value's first byte
    size_t valueLength;   // of a name
    int64_t integer;      // of an integer
    double real;          // of an integer or a real
    const uint8_t* next;  // after the ";"
    int64_t lineEnds;     // from the key to the ";"
};

// Reads the assignment the scanner is at without tokens, as nextToken would read it; false for
// any other text, which nextToken then reads. Nothing is taken: takeAssignment takes it.
bool peekAssignment(const TextmapScanner& scanner, QuickAssignment& assignment);

inline void takeAssignment(TextmapScanner& scanner, const QuickAssignment& assignment) {
    scanner.at = assignment.next;
    scanner.line += assignment.lineEnds;
}
