#include "map_number_menu.h"

#include "map_number_index.h"
#include "lump_name.h"
#include "map_view.h"
#include "menu_loop.h"
#include "shown_text.h"
#include "viewer_state.h"

#include <cstdio>

namespace {

// A block of the grid: 8 rows of 4 columns, map 8c + r in row r and column c.
constexpr int gridRows = 8;
constexpr int gridColumns = 4;
constexpr int mapsPerBlock = gridRows * gridColumns;
constexpr int numbersPerChoice = 1; // the map number

// Row r (1 to 8) of a block; cells above MAP99 are left out, and a row left with none too.
void printGridRow(int block, int row) {
    int first = block * mapsPerBlock + row;
    if (first > mapNumberLimit) {
        return;
    }
    for (int column = 0; column < gridColumns; ++column) {
        int number = first + column * gridRows;
        if (number > mapNumberLimit) {
            break;
        }
        std::printf("   %02d %c\t\t", number, mapNumberPresent(mapNumberIndex, number) ? 'X' : '-');
    }
    std::printf("\n");
}

// MAP01 to MAP32 always; each further block up to the one holding the highest map present.
void printMapNumberGrid() {
    std::printf("Maps in this file (%s)\n", shownText(stdout, wadFileName.c_str()).text());
    int highest = highestMapNumber(mapNumberIndex);
    int blocks = highest > 0 ? (highest - 1) / mapsPerBlock + 1 : 1;
    for (int block = 0; block < blocks; ++block) {
        if (block > 0) {
            std::printf("\n");
        }
        for (int row = 1; row <= gridRows; ++row) {
            printGridRow(block, row);
        }
    }
    std::printf("\nSelect Map to draw: (or 0 to Quit) ");
    std::fflush(stdout);
}

} // namespace

void showMapNumberChoice(int64_t number) {
    if (number < 1 || number > mapNumberLimit) {
        std::printf("Valid range for Map is 1 to 99!\n");
        return;
    }
    if (!mapNumberPresent(mapNumberIndex, number)) {
        return;
    }
    selectViewerWad(static_cast<size_t>(mapNumberIndex.member[number]));
    StatisticsHead head{StatisticsForm::mapNumber, static_cast<int>(number), 0, nullptr};
    showOwnMapAt(mapNumberIndex.markerEntry[number], head);
}

void runMapNumberMenu() {
    runMenuLoop(
        {printMapNumberGrid, numbersPerChoice,
         [](const int64_t(&numbers)[maxChoiceNumbers]) { showMapNumberChoice(numbers[0]); }});
}
