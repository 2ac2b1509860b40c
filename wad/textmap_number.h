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

// Up to this many digits, at most shortDecimalScale of them after the point: both the digits
// and the power of ten are exact doubles, so their quotient is the value rounded once, as
// from_chars rounds it.
inline constexpr int shortDecimalDigits = 15;
inline constexpr int shortDecimalScale = 22;
inline constexpr double powersOfTen[shortDecimalScale + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Digits with at most one point and no exponent, as editors write numbers, after any sign.
struct ShortDecimal {
    uint64_t digits; // all of them, as one whole number
    int count;       // of digits, both sides of the point
    int scale;       // of them after the point
    bool point;
    const uint8_t* stop; // the first byte not read: the number's end, when it is short
};

// Reads digits, a point and digits from first, stopping at last or at the first other byte,
// and at the digit after the point's shortDecimalDigits. The scanner reads numbers in place
// with it, the number reader a token's text.
inline ShortDecimal readShortDecimal(const uint8_t* first, const uint8_t* last) {
    constexpr uint64_t decimalBase = 10;
    ShortDecimal d{0, 0, 0, false, first};
    const uint8_t* c = first;
    for (; c != last && *c >= '0' && *c <= '9'; ++c) {
        d.digits = d.digits * decimalBase + (*c - '0');
    }
    d.count = static_cast<int>(c - first);
    d.point = c != last && *c == '.';
    if (d.point) {
        const uint8_t* fraction = ++c;
        for (; c != last && *c >= '0' && *c <= '9' && c - fraction < shortDecimalDigits; ++c) {
            d.digits = d.digits * decimalBase + (*c - '0');
        }
        d.scale = static_cast<int>(c - fraction);
    }
    d.count += d.scale;
    d.stop = c;
    return d;
}

// The kind of a short decimal that is a whole word, its value set, sign applied: integer or
// real; word when it has no digit or too many.
inline TokenKind shortDecimalKind(const ShortDecimal& d, bool negative, int64_t& integer,
                                  double& real) {
    if (d.count == 0 || d.count > shortDecimalDigits) {
        return TokenKind::word;
    }
    integer = static_cast<int64_t>(d.digits);
    real = static_cast<double>(d.digits) / powersOfTen[d.scale];
    integer = negative ? -integer : integer;
    real = negative ? -real : real;
    return d.point ? TokenKind::real : TokenKind::integer;
}

// Integer, real or word, as the whole of text to last is a number or not; integer and real set
// for an integer, real for a real.
TokenKind numberKind(const char* text, const char* last, int64_t& integer, double& real);

// The next bytes of a long word, from its first on.
void feedLongNumber(LongNumber& number, const char* bytes, size_t count);
// The long word's kind and value, as numberKind gives them.
TokenKind longNumberKind(const LongNumber& number, int64_t& integer, double& real);
