#pragma once
// The map menu: the grid of maps present, the choice of episode and mission, and the showing of
// an accepted map.

#include <cstdint>

// The menu loop; returns when 0 is entered or standard input ends.
void runMapMenu();
// Range checks and presence test on the numbers as read, then locate, load, draw and free.
// True when the map was shown.
bool viewMap(int64_t episode, int64_t mission);
// What one menu choice does: viewMap, then the statistics of an accepted map.
void showMapChoice(int64_t episode, int64_t mission);
