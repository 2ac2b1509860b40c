#ifndef FLOOR_THING_ROWS_H
#define FLOOR_THING_ROWS_H
/* The statistics' rows in the floors, plain C: the types counted and their names, in the order
   printed; the first floorDoomRows for every map, the rest for a map of a Doom II file. */

#include <stdint.h>

enum { floorDoomRows = 30, floorAllRows = 42 };

static const int16_t floorRowTypes[floorAllRows] = {
    1,    2,    3,    4,    11,   2001, 2002, 2003, 2004, 2005, 2006, 2008, 2007, 2010,
    2047, 2049, 2048, 2046, 17,   8,    3004, 9,    3001, 58,   3002, 3006, 3005, 3003,
    16,   7,    82,   83,   64,   65,   66,   67,   68,   69,   71,   84,   72,   88};
static const char* const floorRowNames[floorAllRows] = {
    "Player1",        "Player2",        "Player3",       "Player4",        "Deathmatch Start",
    "Shotgun",        "Chaingun",       "Rocket Launcher", "Plasma Gun",   "Chainsaw",
    "BFG 9000",       "Shells",         "Ammo clip",     "Rocket",         "Energy cell",
    "Box of shells",  "Box of Ammo",    "Box of rockets", "Energy pack",   "Backpack",
    "Trooper",        "Sargent",        "Imp",           "Spector",        "Demon",
    "Lost Soul",      "Cacodemon",      "Baron",         "Cyber Demon",    "Spider Boss",
    "Super Shotgun",  "Megasphere",     "Arch-Vile",     "Chaingunner",    "Revenant",
    "Mancubus",       "Arachnotron",    "Hell Knight",   "Pain Elemental", "Wolfenstein SS",
    "Commander Keen", "Boss Brain"};

#endif
