#include "map_tally.h"

namespace {

struct TallyType {
    int32_t type;
    TallyKind kind;
};

constexpr TallyType tallyTypes[] = {
    // Monsters: Doom's and Doom II's that count toward the kills. Not the lost soul (3006),
    // which pain elementals spawn without end, nor the boss brain (88), killed by a rocket.
    {3004, TallyKind::monster}, // zombieman
    {9, TallyKind::monster},    // shotgun guy
    {3001, TallyKind::monster}, // imp
    {3002, TallyKind::monster}, // demon
    {58, TallyKind::monster},   // spectre
    {3005, TallyKind::monster}, // cacodemon
    {3003, TallyKind::monster}, // baron of hell
    {16, TallyKind::monster},   // cyberdemon
    {7, TallyKind::monster},    // spider mastermind
    {65, TallyKind::monster},   // chaingunner
    {64, TallyKind::monster},   // arch-vile
    {66, TallyKind::monster},   // revenant
    {67, TallyKind::monster},   // mancubus
    {68, TallyKind::monster},   // arachnotron
    {69, TallyKind::monster},   // hell knight
    {71, TallyKind::monster},   // pain elemental
    {84, TallyKind::monster},   // Wolfenstein SS
    {72, TallyKind::monster},   // Commander Keen: its thing counts a kill, though it never moves
    // Items: the bonuses and power-ups the game's thing table marks as counting; weapons, ammo,
    // keys, health and armour packs, the backpack and the radiation suit do not count.
    {2014, TallyKind::item}, // health bonus
    {2015, TallyKind::item}, // armour bonus
    {2013, TallyKind::item}, // soul sphere
    {83, TallyKind::item},   // megasphere
    {2022, TallyKind::item}, // invulnerability
    {2023, TallyKind::item}, // berserk
    {2024, TallyKind::item}, // partial invisibility
    {2026, TallyKind::item}, // computer area map
    {2045, TallyKind::item}, // light amplification visor
};

// Sector specials. Doom's secret type; Boom keeps the old types in the low five bits and adds
// flags above them, the secret one among them; ZDoom's Hexen-style specials move those flags up.
constexpr int32_t doomSecretSpecial = 9;
constexpr int32_t boomOldTypeMask = 0x1F;
constexpr int32_t boomSecretFlag = 0x80;
constexpr int32_t zdoomSecretFlag = 0x400;

} // namespace

namespace {

// The table by type, built once at compile time: a thing's kind is one load.
constexpr int32_t highestTallyType = 3005;
struct KindByType {
    TallyKind kinds[highestTallyType + 1] = {};
    constexpr KindByType() {
        for (const TallyType& t : tallyTypes) {
            kinds[t.type] = t.kind;
        }
    }
};
constexpr KindByType kindByType;

} // namespace

TallyKind tallyKindOf(int32_t type) {
    return type >= 0 && type <= highestTallyType ? kindByType.kinds[type] : TallyKind::none;
}

bool isSecretSector(SecretRule rule, int32_t special) {
    if (rule == SecretRule::zdoom) {
        return (special & zdoomSecretFlag) != 0;
    }
    return (special & boomOldTypeMask) == doomSecretSpecial || (special & boomSecretFlag) != 0;
}
