#include "menu_input.h"

#include "standard_input.h"

#include <cctype>
#include <limits>

namespace {

void discardLine() {
    int c = nextLineByte();
    while (c != inputEnd && c != '\n') {
        c = nextLineByte();
    }
}

// The digits from c on, saturated at the ends of int64_t.
int64_t readDigits(int c, bool negative) {
    constexpr int64_t highest = std::numeric_limits<int64_t>::max();
    constexpr int64_t lowest = std::numeric_limits<int64_t>::min();
    int64_t value = 0;
    while (c != inputEnd && std::isdigit(c) != 0) {
        int digit = c - '0';
        if (!negative) {
            value = value > (highest - digit) / 10 ? highest : value * 10 + digit;
        } else {
            value = value < (lowest + digit) / 10 ? lowest : value * 10 - digit;
        }
        c = nextLineByte();
    }
    handBackLineByte(c);
    return value;
}

} // namespace

MenuInput readMenuNumber(int64_t& value) {
    int c = nextLineByte();
    while (c != inputEnd && std::isspace(c) != 0) {
        c = nextLineByte();
    }
    bool negative = c == '-';
    if (c == '-' || c == '+') {
        c = nextLineByte();
    }
    if (c == inputEnd) {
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
