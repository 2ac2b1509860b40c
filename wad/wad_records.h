#pragma once
// On-disk records of a WAD file. Each is decoded from its bytes by the matching decode function;
// nothing is ever read straight into a struct.

#include "little_endian.h"

#include <cstdint>
#include <cstring>

inline constexpr int wadHeaderSize = 12;
inline constexpr int dirEntrySize = 16;
inline constexpr int thingRecordSize = 10;
inline constexpr int linedefRecordSize = 14;
inline constexpr int vertexRecordSize = 4;
inline constexpr int hexenThingRecordSize = 20;
inline constexpr int hexenLinedefRecordSize = 16;
inline constexpr int lumpNameSize = 8;

// 12 bytes at offset 0.
struct WadHeader {
    uint8_t identification[4]; // +0: "IWAD" or "PWAD"
    int32_t lumpCount;         // +4: entries in the directory
    int32_t directoryOffset;   // +8: file offset of the first directory entry
};

// 16 bytes, one per lump, lumpCount of them from directoryOffset on.
struct DirEntry {
    int32_t filePos;         // +0: file offset of the lump's data
    int32_t size;            // +4: length of the lump's data in bytes
    char name[lumpNameSize]; // +8: NUL-padded; 8 characters leave no terminator
};

// Where one lump's data lies, as its directory entry gives it.
struct LumpLocation {
    int32_t filePos;
    int32_t size;
};

// 10 bytes, the records of a THINGS lump.
struct ThingRecord {
    int16_t x;      // +0: map x
    int16_t y;      // +2: map y
    int16_t angle;  // +4: facing, unused here
    int16_t type;   // +6: thing type number
    uint16_t flags; // +8: the thing flags below
};

// Bits of ThingRecord::flags.
inline constexpr uint16_t thingOnSkills1And2 = 0x01;   // present at the two easiest skills
inline constexpr uint16_t thingOnSkill3 = 0x02;        // present at the middle skill
inline constexpr uint16_t thingOnSkill4 = 0x04;        // present at the two hardest skills
inline constexpr uint16_t thingDeaf = 0x08;            // a monster that waits to see the player
inline constexpr uint16_t thingMultiplayerOnly = 0x10; // absent from a single-player game

// 14 bytes, the records of a LINEDEFS lump.
struct LinedefRecord {
    uint16_t startVertex; // +0: index into VERTEXES
    uint16_t endVertex;   // +2: index into VERTEXES
    uint16_t flags;       // +4: the linedef flags below
    int16_t special;      // +6: line action number
    int16_t tag;          // +8: unused here
    int16_t rightSidedef; // +10: unused here
    int16_t leftSidedef;  // +12: unused here
};

// Bits of LinedefRecord::flags.
inline constexpr uint16_t lineBlocksAll = 0x01;      // players and monsters cannot cross
inline constexpr uint16_t lineBlocksMonsters = 0x02; // monsters cannot cross
inline constexpr uint16_t lineTwoSided = 0x04;       // a sector on each side, so it can be crossed
inline constexpr uint16_t lineUpperUnpegged = 0x08;  // upper texture aligned to the ceiling above
inline constexpr uint16_t lineLowerUnpegged = 0x10;  // lower texture aligned to the ceiling
inline constexpr uint16_t lineSecret = 0x20;         // one-sided on the automap, hiding a door
inline constexpr uint16_t lineBlocksSound = 0x40;    // sound crosses no more than one such line
inline constexpr uint16_t lineNotOnAutomap = 0x80;   // never drawn on the automap

// Values of LinedefRecord::special that the picture labels.
inline constexpr int16_t specialExit = 11;        // a switch: the level ends
inline constexpr int16_t specialSecretExit = 51;  // a switch: the level ends for the secret one
inline constexpr int16_t specialFastCrusher = 77; // crossed: the ceiling crushes fast, again
// The exits among the specials of the Hexen format's lines (HexenLinedefRecord::special).
inline constexpr int16_t hexenSpecialExit = 243;
inline constexpr int16_t hexenSpecialSecretExit = 244;

// Values of ThingRecord::type that the picture colours apart.
inline constexpr int16_t thingPlayer1Start = 1; // types 1 to 4: the four players' starts
inline constexpr int16_t thingPlayer4Start = 4;
inline constexpr int16_t thingSpiderMastermind = 7;
inline constexpr int16_t thingShotgunGuy = 9;
inline constexpr int16_t thingDeathmatchStart = 11;
inline constexpr int16_t thingTeleportDestination = 14;
inline constexpr int16_t thingSpectre = 58;
// Types from this one on are the monsters numbered from 3001 (the imp to the lost soul).
inline constexpr int16_t thingMonsterRange = 3000;

// 20 bytes, the records of a THINGS lump in a map of the Hexen format (one with BEHAVIOR).
struct HexenThingRecord {
    int16_t tid;     // +0: the number scripts know the thing by; unused here
    int16_t x;       // +2: map x
    int16_t y;       // +4: map y
    int16_t height;  // +6: above the floor; unused here
    int16_t angle;   // +8: facing; unused here
    int16_t type;    // +10: thing type number
    uint16_t flags;  // +12: the skill bits of ThingRecord and the game modes below
    uint8_t special; // +14: action run when the thing dies; unused here
    // +15 to +19: five argument bytes of the special; unused here
};

// Bit of HexenThingRecord::flags: present in a single-player game.
inline constexpr uint16_t hexenThingInSinglePlayer = 0x100;

// 16 bytes, the records of a LINEDEFS lump in a map of the Hexen format.
struct HexenLinedefRecord {
    uint16_t startVertex; // +0: index into VERTEXES
    uint16_t endVertex;   // +2: index into VERTEXES
    uint16_t flags;       // +4: bits 0 to 7 as in LinedefRecord
    uint8_t special;      // +6: line action number
    // +7 to +11: five argument bytes of the special; unused here
    // +12: right sidedef, +14: left sidedef (int16 each); unused here
};

// 4 bytes, the records of a VERTEXES lump.
struct VertexRecord {
    int16_t x; // +0
    int16_t y; // +2
};

WadHeader decodeWadHeader(const uint8_t* bytes);
// Directory entries and map records are decoded once per record in the walks and the drawing's
// loops, so they are inline.
inline DirEntry decodeDirEntry(const uint8_t* bytes) {
    DirEntry entry{};
    entry.filePos = readS32(bytes);
    entry.size = readS32(bytes + 4);
    std::memcpy(entry.name, bytes + 8, lumpNameSize);
    return entry;
}

inline ThingRecord decodeThingRecord(const uint8_t* bytes) {
    return ThingRecord{readS16(bytes), readS16(bytes + 2), readS16(bytes + 4), readS16(bytes + 6),
                       readU16(bytes + 8)};
}

inline LinedefRecord decodeLinedefRecord(const uint8_t* bytes) {
    return LinedefRecord{readU16(bytes),     readU16(bytes + 2), readU16(bytes + 4),
                         readS16(bytes + 6), readS16(bytes + 8), readS16(bytes + 10),
                         readS16(bytes + 12)};
}

inline HexenThingRecord decodeHexenThingRecord(const uint8_t* bytes) {
    return HexenThingRecord{readS16(bytes),      readS16(bytes + 2), readS16(bytes + 4),
                            readS16(bytes + 6),  readS16(bytes + 8), readS16(bytes + 10),
                            readU16(bytes + 12), bytes[14]};
}

inline HexenLinedefRecord decodeHexenLinedefRecord(const uint8_t* bytes) {
    return HexenLinedefRecord{readU16(bytes), readU16(bytes + 2), readU16(bytes + 4), bytes[6]};
}

inline VertexRecord decodeVertexRecord(const uint8_t* bytes) {
    return VertexRecord{readS16(bytes), readS16(bytes + 2)};
}
