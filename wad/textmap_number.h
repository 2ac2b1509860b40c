#pragma once
// The numbers of a TEXTMAP, read without the locale: a word is an integer (decimal, or 0x
// hexadecimal, that fits 64 bits), a real, or no number. A word longer than a token's text is
// reduced as it is read to a short text of the same kind and value.

#include "textmap_token_kind.h"

#include <cstddef>
#include <cstdint>

// Significant digits a long number keeps; a double holds fewer, so the rest cannot change it.
inline constexpr int longNumberDigits = 40;

enum class NumberPart : uint8_t { whole, fraction, exponentSign, exponent };

struct LongNumber {
    int64_t bytes;                 // fed so far
    bool bad;                      // a byte that no number holds there
    bool sign;                     // a leading "+" or "-"
    bool negative;                 // a leading "-"
    bool zeroFirst;                // "0" after the sign, which an "x" makes hexadecimal
    bool hex;                      // "0x" after the sign
    bool digit;                    // a digit before the exponent
    bool point;                    // a "." in a decimal number
    bool exponentMark;             // an "e" or "E"
    bool exponentDigit;            // a digit after it
    bool exponentNegative;         // a "-" after it
    NumberPart part;               // where the next byte belongs
    int kept;                      // of digits
    char digits[longNumberDigits]; // the first significant digits
    int64_t wholeDigits;           // significant digits before the point, kept or not
    int64_t leadingZeros;          // zeros after the point before the first significant digit
    int64_t exponent;              // after the "e", held below exponentLimit
};

// Integer, real or word, as the whole of text to last is a number or not; integer and real set
// for an integer, real for a real.
TokenKind numberKind(const char* text, const char* last, int64_t& integer, double& real);

// The next bytes of a long word, from its first on.
void feedLongNumber(LongNumber& number, const char* bytes, size_t count);
// The long word's kind and value, as numberKind gives them.
TokenKind longNumberKind(const LongNumber& number, int64_t& integer, double& real);
