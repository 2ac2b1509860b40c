#pragma once
// Tests of a directory entry's name: 8 characters, NUL-padded, with no terminator when all 8 are
// used. Each caller names the rule it keeps; the rules differ in how much of the name they read.

#include "wad_records.h"

#include <cstddef>
#include <string>

inline bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// Names are compared in ASCII capitals, as the games take them: other bytes stay as they are.
std::string capitalName(const char* name);

// The whole name: these characters, then a NUL (what follows it is padding) or the field's end.
bool lumpNameIs(const DirEntry& entry, const char* name);
// The name begins with these characters (compared over their length, at most 8).
bool lumpNameStartsWith(const DirEntry& entry, const char* name);

// 'E' at character 0 and 'M' at character 2; nothing else is examined. Inline: the walks test
// every entry.
inline bool isMapMarker(const DirEntry& entry) {
    return entry.name[0] == 'E' && entry.name[2] == 'M';
}

// The numbers of a name "E<digits>M<digits>" and how many digits each has.
struct EpisodeMission {
    int episode = 0;
    int mission = 0;
    int episodeDigits = 0;
    int missionDigits = 0;
};
// "E", one or more digits, "M", one or more digits, and the name ends there (at a NUL or after
// size characters); false for any other name.
bool readEpisodeMission(const char* name, size_t size, EpisodeMission& found);
// "E", a digit, "M", a digit: the whole name, of 4 characters.
bool isEpisodeMissionOfOneDigit(const DirEntry& entry);

// Doom II's numbering: exactly "MAP" and two digits 01 to 99, ended by a NUL at character 5
// (what follows the NUL is padding and not examined).
bool isMapNumberMarker(const DirEntry& entry);
// Its map number, 1 to 99; 0 for an entry that is no map number marker.
int mapNumberOfMarker(const DirEntry& entry);
// The most map numbers a file can hold: MAP01 to MAP99.
inline constexpr int mapNumberLimit = 99;
