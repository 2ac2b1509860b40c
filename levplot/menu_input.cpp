#include "menu_input.h"

#include <cctype>
#include <cstdio>
#include <limits>

namespace {

void discardLine() {
    int c = std::getchar();
    while (c != EOF && c != '\n') {
        c = std::getchar();
    }
}

// The digits from c on, saturated at the ends of int64_t.
int64_t readDigits(int c, bool negative) {
    constexpr int64_t highest = std::numeric_limits<int64_t>::max();
    constexpr int64_t lowest = std::numeric_limits<int64_t>::min();
    int64_t value = 0;
    while (c != EOF && std::isdigit(c) != 0) {
        int digit = c - '0';
        if (!negative) {
            value = value > (highest - digit) / 10 ? highest : value * 10 + digit;
        } else {
            value = value < (lowest + digit) / 10 ? lowest : value * 10 - digit;
        }
        c = std::getchar();
    }
    if (c != EOF) {
        std::ungetc(c, stdin);
    }
    return value;
}

} // namespace

MenuInput readMenuNumber(int64_t& value) {
    int c = std::getchar();
    while (c != EOF && std::isspace(c) != 0) {
        c = std::getchar();
    }
    bool negative = c == '-';
    if (c == '-' || c == '+') {
        c = std::getchar();
    }
    if (c == EOF) {
        return MenuInput::endOfInput;
    }
    if (std::isdigit(c) == 0) {
        if (c != '\n') {
            discardLine();
        }
        return MenuInput::notNumber;
    }
    value = readDigits(c, negative);
    return MenuInput::number;
}
