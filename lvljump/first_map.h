#pragma once
// The one WAD file the launcher reads, and the first map it finds there.

#include "map_lumps.h"
#include "wad_file.h"

#include <cstdint>

inline constexpr int warpTextSize = 4;

// How the found map is numbered, and so which game's main data it needs.
enum class MapNumbering : uint8_t {
    episodeMission, // ExMy: two warp words, episode and mission
    mapNumber,      // MAPxx: one warp word, the two digits
};

// Open from the argument check until just before the game is started or a message ends the run.
extern WadFile launcherWad;
// ExMy: episode character, a blank, mission character ("1 1" until the search stores the map's).
// MAPxx: the marker's two digits as stored.
extern char warpText[warpTextSize];
// Episodes until the search finds only a map number marker.
extern MapNumbering warpNumbering;
// The found map's marker as stored and its format, which not every game plays.
extern MapLumps firstMap;

// What one walk of a directory finds: its first ExMy marker, and its first MAPxx marker.
struct FirstMarkers {
    DirEntry episode{};
    DirEntry numbered{};
    bool foundEpisode = false;
    bool foundNumbered = false;
    MapLumps map{}; // the lumps of the one that counts: the ExMy marker, else the MAPxx one
};

// The walk of findFirstMap, without announcing or storing anything; it stops at an ExMy marker.
FirstMarkers findFirstMarkers(WadFile& wad);
// Announces the map the markers give, the ExMy one before the MAPxx one, and stores it in
// warpText, warpNumbering and firstMap; false when they hold neither.
bool takeFirstMap(const FirstMarkers& markers);

// Walks the directory of a file whose header has been read for its first map marker: the first
// ExMy marker, or where the directory holds none, the first MAPxx marker. Announces the map and
// stores it in warpText and warpNumbering. False when the walk ends without either (a count of 0
// or less, an unreachable directory); an entry cut short by the end of the file ends the walk.
bool findFirstMap(WadFile& wad);
