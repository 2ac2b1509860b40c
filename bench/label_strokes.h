#ifndef LABEL_STROKES_H
#define LABEL_STROKES_H
/* The strokes of the export's labels "E", "ES" and "C" in the label font's grid, and the
   font's scale onto pixels at a picture's height: what the floors draw and write as labels. */

#include <math.h>

struct GridStroke {
    signed char x0, y0, x1, y1;
};

struct LabelGlyph {
    int width; /* the advance, in grid units */
    int strokeCount;
    struct GridStroke strokes[20];
};

static const struct LabelGlyph glyphE = {
    19, 4, {{4, 1, 4, 22}, {4, 1, 17, 1}, {4, 11, 12, 11}, {4, 22, 17, 22}}};
static const struct LabelGlyph glyphS = {
    20, 19, {{17, 4, 15, 2}, {15, 2, 12, 1}, {12, 1, 8, 1}, {8, 1, 5, 2}, {5, 2, 3, 4},
             {3, 4, 3, 6}, {3, 6, 4, 8}, {4, 8, 5, 9}, {5, 9, 7, 10}, {7, 10, 13, 12},
             {13, 12, 15, 13}, {15, 13, 16, 14}, {16, 14, 17, 16}, {17, 16, 17, 19},
             {17, 19, 15, 21}, {15, 21, 12, 22}, {12, 22, 8, 22}, {8, 22, 5, 21}, {5, 21, 3, 19}}};
static const struct LabelGlyph glyphC = {
    21, 17, {{18, 6, 17, 4}, {17, 4, 15, 2}, {15, 2, 13, 1}, {13, 1, 9, 1}, {9, 1, 7, 2},
             {7, 2, 5, 4}, {5, 4, 4, 6}, {4, 6, 3, 9}, {3, 9, 3, 14}, {3, 14, 4, 17},
             {4, 17, 5, 19}, {5, 19, 7, 21}, {7, 21, 9, 22}, {9, 22, 13, 22}, {13, 22, 15, 21},
             {15, 21, 17, 19}, {17, 19, 18, 17}}};

enum { labelKinds = 3 };
/* Label k + 1 of floorLabel: its glyphs, at most two. */
static const struct LabelGlyph* const labelGlyphs[labelKinds][2] = {
    {&glyphE, 0}, {&glyphE, &glyphS}, {&glyphC, 0}};

/* The font is 8 pixels high and 6 wide on a 480-row picture, in a grid of 32 by 20, and grows
   with the picture's height, whole pixels asked. */
static void labelScale(int height, double* scaleX, double* scaleY) {
    double textScale = height > 480 ? height / 480.0 : 1.0;
    *scaleX = (double)lround(6 * textScale) / 20;
    *scaleY = (double)lround(8 * textScale) / 32;
}

#endif
