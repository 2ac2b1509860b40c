#pragma once
// Stand-ins for the game's executables: files of the exact lengths of the three known
// versions, with chosen setting bytes and the 12-byte stretch the fixed patchers rewrite.

#include <cstdint>
#include <string>
#include <vector>

using ExeBytes = std::vector<uint8_t>;

struct KnownExe {
    const char* name;
    int32_t length;
    int32_t weaponPosition; // second byte of the 12-byte stretch
    int32_t keyPosition;
    int32_t nightmarePosition;
};

inline constexpr KnownExe exe12 = {"1.2", 580391, 412511, 412556, 412367};
inline constexpr KnownExe exe15beta = {"1.5beta", 656329, 466441, 466486, 466297};
inline constexpr KnownExe exe16beta = {"1.6beta", 658469, 468649, 468694, 468505};
inline constexpr KnownExe knownExes[] = {exe12, exe15beta, exe16beta};

// The stretch as the unpatched game holds it (its byte 1 is the weapon count).
inline constexpr uint8_t unpatchedStretch[12] = {0xb9, 0x09, 0x00, 0x00, 0x00, 0xc7,
                                                 0x40, 0xb0, 0x02, 0x00, 0x00, 0x00};

// A filler of every byte value (0x0D and 0x1A included), the stretch starting one byte
// before the weapon count, then the three settings.
ExeBytes makeExeImage(const KnownExe& exe, uint8_t weapons, uint8_t keys, uint8_t nightmare);

// Offsets at which two files of the same length differ.
std::vector<size_t> differingOffsets(const ExeBytes& before, const ExeBytes& after);

// Makes folder and file readable (and the folder passable) by every user, the file not
// writable by anyone.
void makeReadOnlyForAll(const std::string& folder, const std::string& file);
