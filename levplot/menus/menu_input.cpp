#include "menu_input.h"

#include "decimal_digits.h"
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
    constexpr auto highest = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    DecimalDigits digits{negative ? highest + 1 : highest};
    for (; isDecimalDigit(c); c = nextLineByte()) {
        takeDecimalDigit(digits, c);
    }
    handBackLineByte(c);
    uint64_t magnitude = boundedDecimal(digits);
    return static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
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
    if (!isDecimalDigit(c)) {
        if (c != '\n') {
            discardLine();
        }
        return MenuInput::notNumber;
    }
    value = readDigits(c, negative);
    return MenuInput::number;
}
