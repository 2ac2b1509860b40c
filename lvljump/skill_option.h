#pragma once

// "-1" to "-5", judged by the first two characters only, sets skillText; anything else leaves it.
void applySkillOption(const char* option);
