#pragma once
// The thing types the statistics count, with their printed names, in the order printed.

#include <cstdint>

// The width of the statistics' name column; every name is shorter.
inline constexpr int thingNameColumn = 20;

struct ThingTypeEntry {
    int16_t type;               // compared with ThingRecord::type
    char name[thingNameColumn]; // zero-ended, the rest zero
};

inline constexpr ThingTypeEntry thingTypeTable[] = {
    {1, "Player1"},
    {2, "Player2"},
    {3, "Player3"},
    {4, "Player4"},
    {11, "Deathmatch Start"},
    {2001, "Shotgun"},
    {2002, "Chaingun"},
    {2003, "Rocket Launcher"},
    {2004, "Plasma Gun"},
    {2005, "Chainsaw"},
    {2006, "BFG 9000"},
    {2008, "Shells"},
    {2007, "Ammo clip"},
    {2010, "Rocket"},
    {2047, "Energy cell"},
    {2049, "Box of shells"},
    {2048, "Box of Ammo"},
    {2046, "Box of rockets"},
    {17, "Energy pack"},
    {8, "Backpack"},
    {3004, "Trooper"},
    {9, "Sargent"},
    {3001, "Imp"},
    {58, "Spector"},
    {3002, "Demon"},
    {3006, "Lost Soul"},
    {3005, "Cacodemon"},
    {3003, "Baron"},
    {16, "Cyber Demon"},
    {7, "Spider Boss"},
};

inline constexpr int thingTypeCount = sizeof thingTypeTable / sizeof thingTypeTable[0];

// The last row of each group of the table; a blank line follows each.
inline constexpr int lastStartRow = 4;
inline constexpr int lastWeaponRow = 10;
inline constexpr int lastPickupRow = 19;
inline constexpr int lastMonsterRow = 29;
static_assert(lastMonsterRow == thingTypeCount - 1, "the monsters end the table");

// Doom II's own types, printed after the table above for a map of a Doom II file.
inline constexpr ThingTypeEntry doom2ThingTypeTable[] = {
    {82, "Super Shotgun"},  {83, "Megasphere"},     {64, "Arch-Vile"},      {65, "Chaingunner"},
    {66, "Revenant"},       {67, "Mancubus"},       {68, "Arachnotron"},    {69, "Hell Knight"},
    {71, "Pain Elemental"}, {84, "Wolfenstein SS"}, {72, "Commander Keen"}, {88, "Boss Brain"},
};

inline constexpr int doom2ThingTypeCount =
    sizeof doom2ThingTypeTable / sizeof doom2ThingTypeTable[0];
