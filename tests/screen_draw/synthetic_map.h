#pragma once
// A small map drawn through the world drawing operations: a frame, diagonals, rooms in the
// line colours, labels at line midpoints and things as points, with lines running far off it.

#include "run_program.h"
#include "screen.h"

#include <string>

// Draws into the frame buffer as it is; false when the label font is missing.
inline bool drawSyntheticMap() {
    if (registerFonts((builtShareDir() + "/Modern.fon").c_str()) <= 0) {
        return false;
    }
    setWorldWindow(1, -1000, -800, 3000, 2200);
    auto line = [](int16_t colour, double x1, double y1, double x2, double y2) {
        setColour(colour);
        moveToWorld(x1, y1);
        lineToWorld(x2, y2);
    };
    auto label = [](const char* text, double x1, double y1, double x2, double y2) {
        moveToWorld((x1 + x2) / 2, (y1 + y2) / 2);
        selectFont("t'Modern'h8w6b");
        setColour(15);
        drawFontText(text);
    };
    const double frame[][2] = {{-1000, -800}, {3000, -800}, {3000, 2200}, {-1000, 2200}};
    for (int i = 0; i < 4; ++i) {
        line(7, frame[i][0], frame[i][1], frame[(i + 1) % 4][0], frame[(i + 1) % 4][1]);
    }
    line(8, -1000, -800, 3000, 2200);
    line(8, -1000, 2200, 3000, -800);
    const int16_t roomColours[] = {5, 6, 4, 2, 3, 1};
    for (int i = 0; i < 6; ++i) {
        double x = -800 + i * 600.0, y = 1600 - i * 150.0;
        line(roomColours[i], x, y, x + 400, y);
        line(roomColours[i], x + 400, y, x + 400, y - 300);
        line(roomColours[i], x + 400, y - 300, x, y - 300);
        line(roomColours[i], x, y - 300, x, y);
    }
    line(10, -32768, -32768, 32767, 32767); // both ends far outside
    line(4, -32768, 1800, 32767, 1900);
    line(6, 200, 0, 1400, 100);
    label("E", 200, 0, 1400, 100);
    line(6, 1800, -400, 2600, -200);
    label("ES", 1800, -400, 2600, -200);
    line(6, -600, -500, -600, 300);
    label("C", -600, -500, -600, 300);
    for (int i = 0; i < 40; ++i) {
        setColour(i % 3 == 0 ? 15 : i % 3 == 1 ? 4 : 10);
        plotWorldPoint(-900 + i * 97.0, -700.0 + (i * 631 % 2800));
    }
    return true;
}
