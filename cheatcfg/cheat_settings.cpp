#include "cheat_settings.h"

std::string exePath = "DOOM.EXE";
CheatSettings cheatSettings{};
