#include "thing_statistics.h"

#include "map_index.h"
#include "screen.h"
#include "thing_types.h"
#include "viewer_state.h"

#include <cstdio>

namespace {

// Columns "1,2", "3" and "4": the flag bits of the skill classes.
constexpr uint16_t skillBits[3] = {thingOnSkills1And2, thingOnSkill3, thingOnSkill4};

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

inline void countThing(ThingCounts& table, const ThingRecord& thing) {
    if (thing.type < 0 || thing.type >= typeRowLimit || typeRows.rowPlusOne[thing.type] == 0) {
        return;
    }
    int32_t* counts = table.counts[typeRows.rowPlusOne[thing.type] - 1];
    for (int column = 0; column < 3; ++column) {
        counts[column] += (thing.flags & skillBits[column]) != 0 ? 1 : 0;
    }
}

// Returns the number of records read.
int32_t countThings(ThingCounts& table, LumpLocation lump) {
    int32_t records = lumpRecordCount(wadFile, lump, thingRecordSize);
    if (records == 0 || !seekLump(wadFile, lump)) {
        return 0;
    }
    ThingRecord thing{};
    int32_t read = 0;
    for (; read < records && readThingRecord(wadFile, thing); ++read) {
        countThing(table, thing);
    }
    return read;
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

} // namespace

void showThingStatistics(int16_t episode, int16_t mission) {
    LumpLocation lump = mapIndex.things[episode - 1][mission - 1];
    ThingCounts table{};
    // The things counted, which a lump running past the file's end or past the most records a
    // lump can hold makes fewer than its directory entry claims.
    int32_t thingCount = countThings(table, lump);

    setTextRows(allTextRows);
    setBackgroundColour(blue);
    clearScreen(wholeScreen);
    std::printf("Stats for Episode: %d, Level: %d. Number of Things: %d\n", episode, mission,
                static_cast<int>(thingCount));
    printTable(table);
    std::fflush(stdout);
    readKey();
    setTextRows(standardTextRows);
}
