#pragma once
// A Doom II map of the menu's and --map's tests: Doom II's things and what the table counts of
// them, and the lines the search prints for it as MAP07 of doom2Wad's layout.

#include "levplot_runner.h"
#include "viewer_fixtures.h"

#include <string>

// Each of Doom II's types at its own skills, Trooper of the 30 rows, and type 89 counted only
// in the number of things.
inline Bytes doom2Things() {
    return encodeThings({{0, 0, 0, 82, 0x07},
                         {0, 0, 0, 83, 0x01},
                         {0, 0, 0, 64, 0x02},
                         {0, 0, 0, 65, 0x04},
                         {0, 0, 0, 66, 0x06},
                         {0, 0, 0, 67, 0x03},
                         {0, 0, 0, 68, 0x05},
                         {0, 0, 0, 69, 0x17},
                         {0, 0, 0, 71, 0x08},
                         {0, 0, 0, 84, 0x07},
                         {0, 0, 0, 84, 0x07},
                         {0, 0, 0, 72, 0x04},
                         {0, 0, 0, 88, 0x01},
                         {0, 0, 0, 3004, 0x07},
                         {0, 0, 0, 89, 0x07}});
}

inline const ThingCounts doom2Counts = {
    {"Super Shotgun", {1, 1, 1}},  {"Megasphere", {1, 0, 0}},     {"Arch-Vile", {0, 1, 0}},
    {"Chaingunner", {0, 0, 1}},    {"Revenant", {0, 1, 1}},       {"Mancubus", {1, 1, 0}},
    {"Arachnotron", {1, 0, 1}},    {"Hell Knight", {1, 1, 1}},    {"Pain Elemental", {0, 0, 0}},
    {"Wolfenstein SS", {2, 2, 2}}, {"Commander Keen", {0, 0, 1}}, {"Boss Brain", {1, 0, 0}},
    {"Trooper", {1, 1, 1}},
};

// The data follow the header in directory order: MAP07's THINGS at 94, after MAP01's 82 bytes.
inline const std::string map07Locator = "Searching for LevelID: MAP07...Found!\n"
                                        "Found THINGS,\tStart 94,\tLength 150\n"
                                        "Found LINEDEFS,\tStart 244,\tLength 56\n"
                                        "Found SIDEDEFS,\tStart 300,\tLength 0\n"
                                        "Found VERTEXES,\tStart 300,\tLength 16\n"
                                        "Found SSECTORS,\tStart 316,\tLength 0\n"
                                        "Found NODES,\tStart 316,\tLength 0\n"
                                        "Found SECTORS,\tStart 316,\tLength 0\n"
                                        "Found REJECT,\tStart 316,\tLength 0\n"
                                        "Found BLOCKMAP,\tStart 316,\tLength 0\n";
