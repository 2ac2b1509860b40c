#include "prompt_number.h"

#include "decimal_digits.h"
#include "exe_version.h"
#include "line_reader.h"

namespace {

// A setting is one byte: the number's low eight bits.
constexpr int lowByteMask = 0xFF;

} // namespace

int16_t parsePromptNumber(const char* text) {
    while (*text == ' ' || *text == '\t') {
        ++text;
    }
    bool negative = *text == '-';
    if (*text == '+' || *text == '-') {
        ++text;
    }
    DecimalDigits digits{UINT64_MAX};
    takeDecimalDigits(digits, text);
    // Modulo 2^64 the low sixteen bits are those of the number.
    auto magnitude = static_cast<uint16_t>(digits.wrapped);
    if (negative) {
        magnitude = static_cast<uint16_t>(0u - magnitude);
    }
    return static_cast<int16_t>(magnitude);
}

uint8_t weaponCountFromNumber(int16_t number) {
    auto low = static_cast<uint8_t>(number & lowByteMask);
    return low > weaponCountLimit ? weaponCountLimit : low;
}

uint8_t keyCountFromNumber(int16_t number) {
    auto low = static_cast<uint8_t>(number & lowByteMask);
    return low > keyCountLimit ? keyCountLimit : low;
}

uint8_t nightmareCheatFromNumber(int16_t number) {
    return number == 0 ? nightmareCheatsOff : nightmareCheatsOn;
}

bool readPromptLine(char (&field)[promptLineLength + 1]) {
    return readBoundedLine(field, sizeof field);
}
