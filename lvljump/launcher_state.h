#pragma once
// The launcher's program-wide texts: set once by the map search and the skill option, read once
// when the game's command line is built.

inline constexpr int warpTextSize = 4;
inline constexpr int skillTextSize = 2;

// Episode character, a blank, mission character.
extern char warpText[warpTextSize];
// One skill digit.
extern char skillText[skillTextSize];
