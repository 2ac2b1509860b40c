#include "surface.h"

bool openTerminalPicture() {
    return false;
}

void closeTerminalPicture() {}
