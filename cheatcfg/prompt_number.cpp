#include "prompt_number.h"

#include "line_reader.h"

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
    auto low = static_cast<uint8_t>(number & 0xFF);
    return low > 9 ? uint8_t{9} : low;
}

uint8_t keyCountFromNumber(int16_t number) {
    auto low = static_cast<uint8_t>(number & 0xFF);
    return low > 6 ? uint8_t{6} : low;
}

uint8_t nightmareCheatFromNumber(int16_t number) {
    return number == 0 ? uint8_t{4} : uint8_t{54};
}

bool readPromptLine(char (&field)[promptLineLength + 1]) {
    return readBoundedLine(field, sizeof field);
}
