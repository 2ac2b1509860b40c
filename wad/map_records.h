#pragma once
// The lines and things of a map as the picture and the statistics take them, decoded alike from
// each format's records.

#include "wad_records.h"

#include <cstdint>

// Bits of MapThingAt::skillClasses, one per column of the statistics: "1,2", "3", "4".
inline constexpr uint8_t skillClass12 = thingOnSkills1And2;
inline constexpr uint8_t skillClass3 = thingOnSkill3;
inline constexpr uint8_t skillClass4 = thingOnSkill4;
inline constexpr uint8_t skillClassMask = skillClass12 | skillClass3 | skillClass4;

// A thing of a binary map (whole units) or of a text map (real units).
template <typename Unit> struct MapThingAt {
    Unit x;
    Unit y;
    int32_t type;
    uint8_t skillClasses; // the skillClass bits of the classes it is present at
    bool singlePlayer;    // present in a single-player game
    bool plotted;         // present at skill 4 in a single-player game: the picture shows it
};
using MapThing = MapThingAt<int16_t>;
using RealMapThing = MapThingAt<double>;

// A line by its vertex numbers: the colour rule's flag bits 0 to 7, and its action.
struct MapLineDef {
    uint32_t startVertex;
    uint32_t endVertex;
    uint16_t flags;
    int16_t special;
};

inline MapThing decodeDoomThing(const uint8_t* bytes) {
    ThingRecord t = decodeThingRecord(bytes);
    return {t.x,
            t.y,
            t.type,
            static_cast<uint8_t>(t.flags & skillClassMask),
            (t.flags & thingMultiplayerOnly) == 0,
            (t.flags & (thingOnSkill4 | thingMultiplayerOnly)) == thingOnSkill4};
}

inline MapThing decodeHexenThing(const uint8_t* bytes) {
    HexenThingRecord t = decodeHexenThingRecord(bytes);
    constexpr uint16_t shown = thingOnSkill4 | hexenThingInSinglePlayer;
    return {t.x,
            t.y,
            t.type,
            static_cast<uint8_t>(t.flags & skillClassMask),
            (t.flags & hexenThingInSinglePlayer) != 0,
            (t.flags & shown) == shown};
}

inline MapLineDef decodeDoomLine(const uint8_t* bytes) {
    LinedefRecord l = decodeLinedefRecord(bytes);
    return {l.startVertex, l.endVertex, l.flags, l.special};
}

inline MapLineDef decodeHexenLine(const uint8_t* bytes) {
    HexenLinedefRecord l = decodeHexenLinedefRecord(bytes);
    return {l.startVertex, l.endVertex, l.flags, l.special};
}
