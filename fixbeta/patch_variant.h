#pragma once
// What the fixed patcher knows: the two game versions it patches and the 12-byte stretch it
// verifies and rewrites in each.

#include <cstdint>

struct PatchVariant {
    const char* program;     // the name it is installed under
    const char* helpText;    // printed for --help, before the lines every program's ends with
    const char* description; // shown first; ends with the question, no line end
    int32_t patchOffset;     // file offset of the stretch
};

inline constexpr int patchLength = 12;

// Two x86 instructions; byte 1 is the low byte of the weapon count the cheat gives.
inline constexpr uint8_t expectedBytes[patchLength] = {0xb9, 0x09, 0x00, 0x00, 0x00, 0xc7,
                                                       0x40, 0xb0, 0x02, 0x00, 0x00, 0x00};
inline constexpr uint8_t replacementBytes[patchLength] = {0xb9, 0x08, 0x00, 0x00, 0x00, 0xc7,
                                                          0x40, 0xb0, 0x02, 0x00, 0x00, 0x00};

inline constexpr PatchVariant fix16bVariant = {
    "fix16b",
    "usage: fix16b\n"
    "Asks, then checks and rewrites 12 bytes at offset 468648 of DOOM.EXE 1.6beta in\n"
    "the current folder, so that the all-weapons cheat gives 8 weapons.\n"
    "Keep a copy of DOOM.EXE.\n",
    "This program patch DOOM ver 1.6beta so you can use QBZRT cheat and use the\nshoutgun.\n"
    "Is that what you want? (Y/N) ",
    468648};
inline constexpr PatchVariant fix15bVariant = {
    "fix15b",
    "usage: fix15b\n"
    "Asks, then checks and rewrites 12 bytes at offset 466440 of DOOM.EXE 1.5beta in\n"
    "the current folder, so that the all-weapons cheat gives 8 weapons.\n"
    "Keep a copy of DOOM.EXE.\n",
    "This program patch DOOM ver 1.5beta so you can use QBZRT cheat without to crash.\n"
    "Is that what you want? (Y/N) ",
    466440};
