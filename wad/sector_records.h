#pragma once
// The records of a SECTORS lump, the same in the Doom and the Hexen format.

#include "little_endian.h"

#include <cstdint>

inline constexpr int sectorRecordSize = 26;

// 26 bytes.
struct SectorRecord {
    int16_t floorHeight;   // +0
    int16_t ceilingHeight; // +2
    // +4: floor flat, +12: ceiling flat (8 characters each); unused here
    int16_t lightLevel; // +20
    int16_t special;    // +22: the sector's effect; the secret rules read it
    int16_t tag;        // +24
};

inline SectorRecord decodeSectorRecord(const uint8_t* bytes) {
    return SectorRecord{readS16(bytes), readS16(bytes + 2), readS16(bytes + 20),
                        readS16(bytes + 22), readS16(bytes + 24)};
}
