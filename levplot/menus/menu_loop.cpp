#include "menu_loop.h"

#include "menu_input.h"
#include "screen.h"

namespace {

enum class ChoiceRead { chosen, dropped, quit };

ChoiceRead readChoice(int count, int64_t (&numbers)[maxChoiceNumbers]) {
    for (int i = 0; i < count; ++i) {
        MenuInput read = readMenuNumber(numbers[i]);
        if (read == MenuInput::endOfInput ||
            (i == 0 && read == MenuInput::number && numbers[0] == 0)) {
            return ChoiceRead::quit;
        }
        if (read == MenuInput::notNumber) {
            return ChoiceRead::dropped;
        }
    }
    return ChoiceRead::chosen;
}

} // namespace

void runMenuLoop(const MenuSteps& menu) {
    setVideoMode(colourTextMode);
    for (;;) {
        setBackgroundColour(blue);
        clearScreen(wholeScreen);
        menu.print();
        int64_t numbers[maxChoiceNumbers] = {};
        ChoiceRead read = readChoice(menu.numbers, numbers);
        if (read == ChoiceRead::quit) {
            return;
        }
        if (read == ChoiceRead::chosen) {
            menu.choose(numbers);
        }
    }
}
