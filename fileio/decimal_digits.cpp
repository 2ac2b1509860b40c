#include "decimal_digits.h"

namespace {

constexpr uint64_t decimalBase = 10;

} // namespace

void takeDecimalDigit(DecimalDigits& digits, int c) {
    auto digit = static_cast<uint64_t>(c - '0');
    // Until it passes the limit the value is below 2^64, so it is wrapped's own.
    if (!digits.above &&
        (digit > digits.limit || digits.wrapped > (digits.limit - digit) / decimalBase)) {
        digits.above = true;
    }
    digits.wrapped = digits.wrapped * decimalBase + digit;
    ++digits.count;
}

const char* takeDecimalDigits(DecimalDigits& digits, const char* text) {
    for (; isDecimalDigit(*text); ++text) {
        takeDecimalDigit(digits, *text);
    }
    return text;
}
