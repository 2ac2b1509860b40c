#pragma once
// The game executables the editor knows: each is recognised by its exact length alone, and
// holds the three setting bytes at fixed positions.

#include <cstdint>

// The settings, as indices of every table.
inline constexpr int16_t weaponCountSetting = 0;    // weapons the all-weapons-and-keys cheat gives
inline constexpr int16_t keyCountSetting = 1;       // keys the same cheat gives
inline constexpr int16_t nightmareCheatSetting = 2; // nightmareCheatsOff or nightmareCheatsOn
inline constexpr int16_t settingCount = 3;

// The setting bytes' values.
inline constexpr uint8_t weaponsInGame = 8;      // more is past the game's weapons: the menu warns
inline constexpr uint8_t weaponCountLimit = 9;   // the most a weapon count is set to
inline constexpr uint8_t keyCountLimit = 6;      // the game's three cards and three skulls
inline constexpr uint8_t nightmareCheatsOff = 4; // no cheats in Nightmare mode
inline constexpr uint8_t nightmareCheatsOn = 54; // cheats allowed in Nightmare mode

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

// The stretch of the file from the first setting byte to the last one, read and written whole.
struct SettingSpan {
    int32_t start;
    int32_t length;
};

constexpr SettingSpan settingSpan(int16_t version) {
    int32_t first = settingPosition(version, 0);
    int32_t last = first;
    for (int16_t setting = 1; setting < settingCount; ++setting) {
        int32_t position = settingPosition(version, setting);
        first = position < first ? position : first;
        last = position > last ? position : last;
    }
    return {first, last - first + 1};
}

inline constexpr int32_t settingSpanLimit = 256;
static_assert(settingSpan(0).length <= settingSpanLimit &&
              settingSpan(1).length <= settingSpanLimit &&
              settingSpan(2).length <= settingSpanLimit);
