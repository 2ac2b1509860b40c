#pragma once
// The editor's state for one run: the executable's path and the three settings.

#include "exe_version.h"

#include <cstdint>
#include <string>

// Indexed by weaponCountSetting, keyCountSetting and nightmareCheatSetting.
struct CheatSettings {
    uint8_t current[settingCount]; // as the menu has set them
    uint8_t asRead[settingCount];  // as read from the file; never changed afterwards
};

// Any length; "DOOM.EXE" in the current directory unless the command line names another.
extern std::string exePath;
extern CheatSettings cheatSettings;
