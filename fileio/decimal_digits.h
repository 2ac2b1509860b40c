#pragma once
// Decimal digits read one at a time: their value, told apart up to a caller's limit, and modulo
// 2^64 for a caller that keeps only the low bits. Signs, blanks and what ends a number are each
// caller's own rules.

#include <cstddef>
#include <cstdint>

struct DecimalDigits {
    uint64_t limit;       // the largest value told apart
    uint64_t wrapped = 0; // the digits' value modulo 2^64
    bool above = false;   // the digits' value exceeds limit
    size_t count = 0;     // the digits taken
};

inline bool isDecimalDigit(int c) {
    return c >= '0' && c <= '9';
}

// Adds a character '0' to '9' as the next digit.
void takeDecimalDigit(DecimalDigits& digits, int c);

// Takes the digits at the start of text; returns where they end.
const char* takeDecimalDigits(DecimalDigits& digits, const char* text);

// The digits' value, or limit when it is above.
inline uint64_t boundedDecimal(const DecimalDigits& digits) {
    return digits.above ? digits.limit : digits.wrapped;
}
