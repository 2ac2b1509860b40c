#include "thing_statistics.h"

#include "map_source.h"
#include "screen.h"
#include "shown_text.h"
#include "thing_types.h"
#include "viewer_state.h"

#include <cstdio>

namespace {

// Columns "1,2", "3" and "4": the flag bits of the skill classes.
constexpr int skillColumnCount = 3;
constexpr uint8_t skillBits[skillColumnCount] = {skillClass12, skillClass3, skillClass4};

// The 30 rows, then Doom II's.
constexpr int countedTypeCount = thingTypeCount + doom2ThingTypeCount;

struct ThingCounts {
    int32_t counts[countedTypeCount][skillColumnCount];
};

// Every counted type lies in 0..typeRowLimit - 1 (the tables' types are unique).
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
    for (int row = 0; row < doom2ThingTypeCount; ++row) {
        rows.rowPlusOne[doom2ThingTypeTable[row].type] =
            static_cast<uint8_t>(thingTypeCount + row + 1);
    }
    return rows;
}

constexpr TypeRows typeRows = makeTypeRows();

template <typename Thing> inline void countThing(ThingCounts& table, const Thing& thing) {
    if (thing.type < 0 || thing.type >= typeRowLimit || typeRows.rowPlusOne[thing.type] == 0) {
        return;
    }
    int32_t* counts = table.counts[typeRows.rowPlusOne[thing.type] - 1];
    for (int column = 0; column < skillColumnCount; ++column) {
        counts[column] += (thing.skillClasses & skillBits[column]) != 0 ? 1 : 0;
    }
}

void printRow(const ThingTypeEntry& entry, const int32_t (&counts)[skillColumnCount]) {
    std::printf("%-*s", thingNameColumn, entry.name);
    for (int32_t count : counts) {
        std::printf("\t%d", static_cast<int>(count));
    }
    std::printf("\n");
}

void printTable(const ThingCounts& table, bool doom2Rows) {
    std::printf("%-*s\t1,2\t3\t4\n", thingNameColumn, "");
    for (int row = 0; row < thingTypeCount; ++row) {
        printRow(thingTypeTable[row], table.counts[row]);
        if (row == lastStartRow || row == lastWeaponRow || row == lastPickupRow ||
            row == lastMonsterRow) {
            std::printf("\n");
        }
    }
    if (!doom2Rows) {
        return;
    }
    for (int row = 0; row < doom2ThingTypeCount; ++row) {
        printRow(doom2ThingTypeTable[row], table.counts[thingTypeCount + row]);
    }
    std::printf("\n");
}

void printHead(const StatisticsHead& head, int32_t thingCount) {
    int things = static_cast<int>(thingCount);
    switch (head.form) {
    case StatisticsForm::episodeLevel:
        std::printf("Stats for Episode: %d, Level: %d. Number of Things: %d\n", head.number,
                    head.mission, things);
        break;
    case StatisticsForm::mapNumber:
        std::printf("Stats for Map: %d. Number of Things: %d\n", head.number, things);
        break;
    case StatisticsForm::mapName:
        std::printf("Stats for Map: %s. Number of Things: %d\n",
                    shownText(stdout, head.name).text(), things);
        break;
    }
}

void showStatistics(const StatisticsHead& head, const ThingCounts& table, int32_t things) {
    setTextRows(allTextRows);
    setBackgroundColour(blue);
    clearScreen(wholeScreen);
    printHead(head, things);
    printTable(table, head.form == StatisticsForm::mapNumber);
    std::fflush(stdout);
    readKey();
    setTextRows(standardTextRows);
}

} // namespace

StatisticsHead episodeLevelHead(int episode, int mission) {
    return {StatisticsForm::episodeLevel, episode, mission, nullptr};
}

void showMapStatistics(const MapSource& source, const StatisticsHead& head) {
    ThingCounts table{};
    // The things counted, which a lump running past the file's end or past the most records a
    // lump can hold makes fewer than its directory entry claims.
    int32_t thingCount =
        forEachSourceThing(wadFile, source, [&table](const auto& t) { countThing(table, t); });
    showStatistics(head, table, thingCount);
}
