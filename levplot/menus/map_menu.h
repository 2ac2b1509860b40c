#pragma once
// The map menu: the grid of maps present, the choice of episode and mission, and the showing of
// an accepted map.

#include <cstdint>

// The menu loop; returns when 0 is entered or standard input ends.
void runMapMenu();
// What one menu choice does: the range checks and presence test on the numbers as read, then
// the map shown the located way (showLocatedMap).
void showMapChoice(int64_t episode, int64_t mission);
