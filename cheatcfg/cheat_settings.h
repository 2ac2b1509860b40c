#pragma once
// The editor's state for one run: the executable's path and the three settings.

#include <cstdint>
#include <string>

struct CheatSettings {
    uint8_t weaponCount;     // weapons the all-weapons-and-keys cheat gives
    uint8_t keyCount;        // keys the same cheat gives
    uint8_t nightmareCheat;  // 4: no cheats in Nightmare mode; 54: cheats allowed there
    uint8_t weaponCountRead; // the three as read from the file; never changed afterwards
    uint8_t keyCountRead;
    uint8_t nightmareCheatRead;
};

// The current and the as-read value of each setting, in setting order.
inline constexpr uint8_t CheatSettings::*currentValue[] = {
    &CheatSettings::weaponCount, &CheatSettings::keyCount, &CheatSettings::nightmareCheat};
inline constexpr uint8_t CheatSettings::*readValue[] = {&CheatSettings::weaponCountRead,
                                                        &CheatSettings::keyCountRead,
                                                        &CheatSettings::nightmareCheatRead};

// Any length; "DOOM.EXE" in the current directory unless the command line names another.
extern std::string exePath;
extern CheatSettings cheatSettings;
