// The cheat editor's number conversion on any line.
#include "prompt_number.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    int16_t number = parsePromptNumber(line.c_str());
    weaponCountFromNumber(number);
    keyCountFromNumber(number);
    nightmareCheatFromNumber(number);
    return 0;
}
