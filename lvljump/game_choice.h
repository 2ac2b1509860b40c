#pragma once
// Which game plays the first map, and the word the launcher says about a map not every game
// plays.

#include "map_lumps.h"

#include <string>
#include <vector>

inline constexpr const char* doomGame = "doom";
// Plays Doom maps of the Hexen format, which Debian's doom does not.
inline constexpr const char* hexenFormatGame = "dsda-doom";

// doom, or for a map of the Hexen format dsda-doom where it is found in folders (see
// gameSearchFolders), as doom is.
const char* chooseGame(const MapLumps& map, const std::vector<std::string>& folders);

// For a UDMF or Hexen-format map, one line on standard error naming the map and its format, and
// a second when game is not doom; nothing for a map of Doom's own format.
void sayMapFormat(const MapLumps& map, const char* game);
