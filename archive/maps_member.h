#pragma once
// The naming rule of the ports that read pk3 files: a WAD directly in the archive's top-level
// maps/ folder (any letter case) holds the map its file name gives, whatever its marker says.

#include <string>

// The longest map name a file name can give: a directory entry's.
inline constexpr size_t mapNameLimit = 8;

// True when name ends in ".wad" in any letter case.
bool hasWadSuffix(const std::string& name);
// The map name "maps/map05.wad" gives ("MAP05"): the file name in capitals without ".wad",
// when it is 1 to mapNameLimit characters long; empty for any other member.
std::string mapNameOfMember(const std::string& name);
// The part after the last '/', the whole name where there is none.
std::string lastNamePart(const std::string& name);
