#include "skill_option.h"

#include "launcher_state.h"

void applySkillOption(const char* option) {
    if (option[0] == '-' && option[1] >= '1' && option[1] <= '5') {
        skillText[0] = option[1];
    }
}
