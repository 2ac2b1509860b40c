#include "launcher_state.h"

char warpText[warpTextSize] = "1 1";
char skillText[skillTextSize] = "3";
