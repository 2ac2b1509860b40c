#include "label_font.h"

#include "screen.h"

bool registerLabelFont() {
    return registerFonts("Modern.fon") > 0;
}
