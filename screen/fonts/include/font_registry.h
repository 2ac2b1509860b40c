#pragma once
// The registered fonts and the current one, behind registerFonts and selectFont.

#include "font_file.h"

#include <memory>
#include <string>
#include <vector>

struct RegisteredFont {
    std::shared_ptr<const FontFace> font;
    std::string file; // the file it came from, resolved to a canonical path where possible
};

struct CurrentFont {
    std::shared_ptr<const FontFace> font; // empty until a selection succeeds
    double scaleX = 1;                    // grid units to pixels; 1 for raster fonts
    double scaleY = 1;
};

const std::vector<RegisteredFont>& registeredFonts();
// The current font, read inline: every label asks for it.
extern CurrentFont currentFontState;

inline const CurrentFont& currentFont() {
    return currentFontState;
}
// Sizes asked of selectFont are multiplied by this scale (1 at first); the graphics screen sets
// it for its size.
void setTextScale(double scale);
// Chooses the last selection again when the scale has changed since it was made.
void refitCurrentFont();
// Drops every registered font and the current one.
void forgetFonts();
