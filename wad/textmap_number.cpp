#include "textmap_number.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

constexpr int decimalBase = 10;
constexpr int hexBase = 16;
constexpr int hexDigitsOf64Bits = 16;
constexpr int decimalDigitsOf64Bits = 19; // more are always past the int64 range
// An exponent this large leaves every double at infinity or zero: more digits change nothing.
constexpr int64_t exponentLimit = 1000000000;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

void keepDigit(LongNumber& n, char c) {
    if (n.kept < longNumberDigits) {
        n.digits[n.kept++] = c;
    }
}

// A digit of the part before the exponent: leading zeros are dropped, and counted after a point.
void feedDigit(LongNumber& n, char c) {
    n.digit = true;
    bool significant = n.kept > 0 || n.wholeDigits > 0 || c != '0';
    if (n.part == NumberPart::whole) {
        n.wholeDigits += significant ? 1 : 0;
    } else if (!significant) {
        ++n.leadingZeros;
    }
    if (significant) {
        keepDigit(n, c);
    }
}

void feedHex(LongNumber& n, char c) {
    if (!isHexDigit(c)) {
        n.bad = true;
        return;
    }
    n.digit = true;
    if (n.wholeDigits > 0 || c != '0') {
        ++n.wholeDigits;
        keepDigit(n, c);
    }
}

void feedExponent(LongNumber& n, char c) {
    if (n.part == NumberPart::exponentSign && (c == '+' || c == '-')) {
        n.exponentNegative = c == '-';
        n.part = NumberPart::exponent;
        return;
    }
    n.part = NumberPart::exponent;
    n.bad = !isDigit(c);
    n.exponentDigit = true;
    n.exponent = std::min(n.exponent * decimalBase + (c - '0'), exponentLimit);
}

void feedByte(LongNumber& n, char c) {
    int64_t at = n.bytes++;
    if (at == 0 && (c == '+' || c == '-')) {
        n.sign = true;
        n.negative = c == '-';
        return;
    }
    int64_t afterSign = at - (n.sign ? 1 : 0);
    if (afterSign == 1 && n.zeroFirst && (c == 'x' || c == 'X')) {
        n.hex = true;
        n.digit = false;
        return;
    }
    n.zeroFirst = afterSign == 0 && c == '0';
    if (n.hex) {
        feedHex(n, c);
    } else if (n.part == NumberPart::exponentSign || n.part == NumberPart::exponent) {
        feedExponent(n, c);
    } else if (isDigit(c)) {
        feedDigit(n, c);
    } else if (c == '.' && !n.point) {
        n.point = true;
        n.part = NumberPart::fraction;
    } else if (c == 'e' || c == 'E') {
        n.exponentMark = true;
        n.part = NumberPart::exponentSign;
    } else {
        n.bad = true;
    }
}

} // namespace

TokenKind numberKind(const char* text, const char* last, int64_t& integer, double& real) {
    const char* first = text + (text[0] == '+' || text[0] == '-' ? 1 : 0);
    bool negative = text[0] == '-';
    const auto* end = reinterpret_cast<const uint8_t*>(last);
    ShortDecimal d = readShortDecimal(reinterpret_cast<const uint8_t*>(first), end);
    if (d.stop == end) {
        if (TokenKind kind = shortDecimalKind(d, negative, integer, real);
            kind != TokenKind::word) {
            return kind;
        }
    }
    bool hex = first[0] == '0' && (first[1] == 'x' || first[1] == 'X');
    const char* digits = first + (hex ? 2 : 0);
    // from_chars takes a sign of its own, which after the one above would make --5 a number.
    bool digitFirst = digits < last && (hex ? isHexDigit(*digits) : isDigit(*digits));
    auto whole = std::from_chars(digits, last, integer, hex ? hexBase : decimalBase);
    if (digitFirst && whole.ec == std::errc{} && whole.ptr == last) {
        integer = negative ? -integer : integer;
        real = static_cast<double>(integer);
        return TokenKind::integer;
    }
    if (hex || first == last || !(isDigit(*first) || *first == '.')) {
        return TokenKind::word;
    }
    auto parsed = std::from_chars(first, last, real);
    if (parsed.ec != std::errc{} || parsed.ptr != last) {
        return TokenKind::word;
    }
    real = negative ? -real : real;
    return TokenKind::real;
}

void feedLongNumber(LongNumber& number, const char* bytes, size_t count) {
    for (size_t i = 0; i < count && !number.bad; ++i) {
        feedByte(number, bytes[i]);
    }
}

TokenKind longNumberKind(const LongNumber& n, int64_t& integer, double& real) {
    bool wholeOnly = !n.point && !n.exponentMark;
    if (n.bad || !n.digit || (n.exponentMark && !n.exponentDigit) ||
        (n.hex && n.wholeDigits > hexDigitsOf64Bits)) {
        return TokenKind::word;
    }
    // At most a sign, "0.", the digits, "e", a sign and the exponent's digits.
    char text[tokenTextLimit + 1];
    const char* sign = n.negative ? "-" : "";
    const char* prefix = n.hex ? "0x" : (wholeOnly ? "" : "0.");
    int length = std::snprintf(text, sizeof text, "%s%s%.*s", sign, prefix, n.kept, n.digits);
    if (n.kept == 0) {
        length += std::snprintf(text + length, sizeof text - size_t(length), "0");
    }
    if (!n.hex && !(wholeOnly && n.wholeDigits <= decimalDigitsOf64Bits)) {
        // The value is 0.DIGITS times ten to this; a whole number's dropped digits count too.
        int64_t scale = wholeOnly ? n.wholeDigits - n.kept : n.wholeDigits - n.leadingZeros;
        int64_t exponent = scale + (n.exponentNegative ? -n.exponent : n.exponent);
        length += std::snprintf(text + length, sizeof text - size_t(length), "e%lld",
                                static_cast<long long>(exponent));
    }
    return numberKind(text, text + length, integer, real);
}
