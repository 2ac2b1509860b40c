#include "surface.h"

bool openWindowSurface() {
    return false;
}

void closeWindowSurface() {}
