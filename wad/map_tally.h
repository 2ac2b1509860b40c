#pragma once
// What a single-player game counts in a map at the end of it: the monsters of the kill tally and
// the items of the item tally at each class of skills, and the secret sectors. Counted from
// records of any source: a thing's type, skill classes and single-player presence (as
// map_records.h decodes each format's), a sector's special.

#include "map_records.h"

#include <cstdint>

// The skill classes of the columns, in order: skills 1 and 2, skill 3, skills 4 and 5.
inline constexpr int skillClassCount = 3;
inline constexpr uint8_t skillClassBits[skillClassCount] = {skillClass12, skillClass3,
                                                            skillClass4};

enum class TallyKind : uint8_t { none, monster, item };

struct MapTally {
    int32_t monsters[skillClassCount] = {};
    int32_t items[skillClassCount] = {};
    int32_t secrets = 0;
};

// Which tally a thing type counts toward.
TallyKind tallyKindOf(int32_t type);

// Counts a thing at each class it is present at, when a single-player game has it.
inline void tallyThing(MapTally& tally, int32_t type, uint8_t skillClasses, bool singlePlayer) {
    TallyKind kind = singlePlayer ? tallyKindOf(type) : TallyKind::none;
    if (kind == TallyKind::none) {
        return;
    }
    int32_t* counts = kind == TallyKind::monster ? tally.monsters : tally.items;
    for (int c = 0; c < skillClassCount; ++c) {
        counts[c] += (skillClasses & skillClassBits[c]) != 0 ? 1 : 0;
    }
}

template <typename Unit> void tallyMapThing(MapTally& tally, const MapThingAt<Unit>& thing) {
    tallyThing(tally, thing.type, thing.skillClasses, thing.singlePlayer);
}

// How a sector's special says it is secret.
enum class SecretRule : uint8_t {
    doom,  // special 9, or Boom's generalized secret bit with any other effects
    zdoom, // ZDoom's Hexen-style specials (Hexen format, most UDMF namespaces): bit 1024
};

bool isSecretSector(SecretRule rule, int32_t special);

inline void tallySector(MapTally& tally, SecretRule rule, int32_t special) {
    tally.secrets += isSecretSector(rule, special) ? 1 : 0;
}
