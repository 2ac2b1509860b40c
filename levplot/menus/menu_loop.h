#pragma once
// The loop both menus run: the grid and its prompt on a blue screen, the numbers of one choice
// read, the choice shown, until 0 is entered or standard input ends.

#include <cstdint>

// The most numbers one choice takes: the episode and the mission.
inline constexpr int maxChoiceNumbers = 2;

struct MenuSteps {
    void (*print)(); // the grid and the prompt
    int numbers;     // per choice, 1 to maxChoiceNumbers
    void (*choose)(const int64_t (&numbers)[maxChoiceNumbers]);
};

// Text that is not a number drops the choice, and the menu is printed again; a first number of
// 0 ends the loop.
void runMenuLoop(const MenuSteps& menu);
