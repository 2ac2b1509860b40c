#include "thing_statistics.h"

#include "map_index.h"
#include "map_things.h"
#include "screen.h"
#include "thing_types.h"
#include "viewer_state.h"

#include <cstdio>

namespace {

// Columns "1,2", "3" and "4": the flag bits of the skill classes.
constexpr uint8_t skillBits[3] = {skillClass12, skillClass3, skillClass4};

struct ThingCounts {
    int32_t counts[thingTypeCount][3];
};

// Every counted type lies in 0..typeRowLimit - 1 (the table's types are unique).
constexpr int typeRowLimit = 4096;

// Row + 1 of each counted type, 0 for a type that is not counted: one lookup per thing.
struct TypeRows {
    uint8_t rowPlusOne[typeRowLimit];
};

constexpr TypeRows makeTypeRows() {
    TypeRows rows{};
    for (int row = 0; row < thingTypeCount; ++row) {
        rows.rowPlusOne[thingTypeTable[row].type] = static_cast<uint8_t>(row + 1);
    }
    return rows;
}

constexpr TypeRows typeRows = makeTypeRows();

template <typename Thing> inline void countThing(ThingCounts& table, const Thing& thing) {
    if (thing.type < 0 || thing.type >= typeRowLimit || typeRows.rowPlusOne[thing.type] == 0) {
        return;
    }
    int32_t* counts = table.counts[typeRows.rowPlusOne[thing.type] - 1];
    for (int column = 0; column < 3; ++column) {
        counts[column] += (thing.skillClasses & skillBits[column]) != 0 ? 1 : 0;
    }
}

void printTable(const ThingCounts& table) {
    std::printf("                    \t1,2\t3\t4\n");
    for (int row = 0; row < thingTypeCount; ++row) {
        std::printf("%-20s", thingTypeTable[row].name);
        for (int column = 0; column < 3; ++column) {
            std::printf("\t%d", static_cast<int>(table.counts[row][column]));
        }
        std::printf("\n");
        if (row == lastStartRow || row == lastWeaponRow || row == lastPickupRow ||
            row == lastMonsterRow) {
            std::printf("\n");
        }
    }
}

void showStatistics(int16_t episode, int16_t mission, const ThingCounts& table, int32_t things) {
    setTextRows(allTextRows);
    setBackgroundColour(blue);
    clearScreen(wholeScreen);
    std::printf("Stats for Episode: %d, Level: %d. Number of Things: %d\n", episode, mission,
                static_cast<int>(things));
    printTable(table);
    std::fflush(stdout);
    readKey();
    setTextRows(standardTextRows);
}

} // namespace

void showThingStatistics(int16_t episode, int16_t mission) {
    LumpLocation lump = mapIndex.things[episode - 1][mission - 1];
    ThingCounts table{};
    // The things counted, which a lump running past the file's end or past the most records a
    // lump can hold makes fewer than its directory entry claims.
    int32_t thingCount = forEachThingRecord(wadFile, lump, MapFormat::doom,
                                            [&table](const MapThing& t) { countThing(table, t); });
    showStatistics(episode, mission, table, thingCount);
}

void showMapThingStatistics(int16_t episode, int16_t mission, const MapLumps& map) {
    ThingCounts table{};
    TextmapError error;
    int32_t thingCount = forEachMapThing(
        wadFile, map, [&table](const auto& t) { countThing(table, t); }, error);
    showStatistics(episode, mission, table, thingCount);
}
