#include "prompt_number.h"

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
    uint16_t magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        magnitude = static_cast<uint16_t>(magnitude * 10u + static_cast<unsigned>(*text - '0'));
    }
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
