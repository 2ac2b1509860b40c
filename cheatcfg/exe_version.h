#pragma once
// The game executables the editor knows: each is recognised by its exact length alone, and
// holds the three setting bytes at fixed positions.

#include <cstdint>

// The settings in the order of every table: weaponCount, keyCount, nightmareCheat.
inline constexpr int16_t settingCount = 3;

struct ExeVersion {
    char name[10];                     // shown by the menu
    int32_t fileLength;                // exact length in bytes that identifies the version
    int32_t settingBase[settingCount]; // per setting; the byte lies settingAddend further on
};

inline constexpr ExeVersion exeVersions[] = {
    {"1.2", 580391, {0x64B5E, 0x64B8B, 0x64AC3}},
    {"1.5beta", 656329, {0x71E08, 0x71E35, 0x71D6D}},
    {"1.6beta", 658469, {0x726A8, 0x726D5, 0x7260D}},
};
inline constexpr int16_t exeVersionCount = sizeof exeVersions / sizeof exeVersions[0];

inline constexpr int32_t settingAddend[settingCount] = {1, 1, 12};

// Absolute file offset of a setting byte; version 0 to 2, setting 0 to 2.
constexpr int32_t settingPosition(int16_t version, int16_t setting) {
    return exeVersions[version].settingBase[setting] + settingAddend[setting];
}
