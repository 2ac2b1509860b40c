#pragma once
// The menu of a Doom II file, one without an ExMy marker: a grid of MAP01 to MAP99 and the
// choice of one map by its number.

#include <cstdint>

// The menu loop; returns when 0 is entered or standard input ends.
void runMapNumberMenu();
// What one menu choice does: the range check and presence test, then the map's lumps, its
// picture and its statistics.
void showMapNumberChoice(int64_t number);
