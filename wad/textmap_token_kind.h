#pragma once
// What a TEXTMAP token is: the scanner gives it, the number reader tells a word's.

#include <cstddef>
#include <cstdint>

enum class TokenKind : uint8_t {
    end,     // the lump is read
    name,    // [A-Za-z_][A-Za-z0-9_]*, of any length
    integer, // decimal or 0x hexadecimal, signed, of any length that fits 64 bits
    real,    // digits with a point or an exponent, of any length
    string,  // "...": its inside, each backslash dropped and the character after it kept
    word,    // any other run of characters
    symbol,  // one of { } = ;
    nulByte, // a run of characters holding a NUL byte, outside a string: always a fault
};

// The bytes of a token's text kept; a longer word is read whole all the same.
inline constexpr size_t tokenTextLimit = 64;
