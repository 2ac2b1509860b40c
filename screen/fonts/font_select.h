#pragma once
// Option strings such as "t'Modern'h8w6b" and the choice of the registered font that fits.

#include "font_file.h"

#include <cstddef>
#include <string>
#include <vector>

// What an option string asks for; 0 or empty where it says nothing.
struct FontRequest {
    std::string face; // t'name': typeface, compared without regard to case
    bool hasFace = false;
    int height = 0;       // hN: cell height in pixels
    int width = 0;        // wN: character width in pixels
    int number = 0;       // nN: the N-th registered font
    char pitch = 0;       // f fixed, p proportional
    char kind = 0;        // v vector, r raster
    bool bestFit = false; // b: the nearest font when none fits exactly
};

// Reads the option letters, in any order and case; letters of no use here are skipped.
void parseFontOptions(const char* options, FontRequest& request);

struct FontChoice {
    size_t index;  // into the fonts offered
    double scaleX; // grid units to pixels; 1 for raster fonts
    double scaleY;
};

// Best fit by, from most to least weight: pixel height, typeface, width, pitch, vector or
// raster; vector fonts scale to any size; equally near raster sizes go to the smaller. Without
// bestFit only a font that meets every point asked for is chosen.
bool chooseFont(const std::vector<const FontFace*>& fonts, const FontRequest& request,
                FontChoice& choice);
