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

void countThing(ThingCounts& table, const ThingRecord& thing) {
    for (int row = 0; row < thingTypeCount; ++row) {
        if (thingTypeTable[row].type != thing.type) {
            continue;
        }
        for (int column = 0; column < 3; ++column) {
            if ((thing.flags & skillBits[column]) != 0) {
                ++table.counts[row][column];
            }
        }
    }
}

void countThings(ThingCounts& table, LumpLocation lump) {
    int32_t records = lumpRecordCount(wadFile, lump, thingRecordSize);
    if (records == 0 || !seekLump(wadFile, lump)) {
        return;
    }
    ThingRecord thing{};
    for (int32_t i = 0; i < records && readThingRecord(wadFile, thing); ++i) {
        countThing(table, thing);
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

} // namespace

void showThingStatistics(int16_t episode, int16_t mission) {
    LumpLocation lump = mapIndex.things[episode - 1][mission - 1];
    ThingCounts table{};
    countThings(table, lump);
    // The count the directory claims, even where the file holds fewer whole records.
    int32_t thingCount = lump.size > 0 ? lump.size / thingRecordSize : 0;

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
