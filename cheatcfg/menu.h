#pragma once
// The settings menu: the screen, the one-key choices and the three prompts.

#include <cstdint>

void showSettings();
void askWeaponCount();
void askKeyCount();
void askNightmareCheat();

// Runs the menu until 'Q', 'E' or the end of input; true when the user chose to save.
bool runMenu(int16_t version);
