#ifndef FLOOR_LINE_H
#define FLOOR_LINE_H
/* The floors' line: integer Bresenham into a byte buffer, both ends set. Plain C, so the floor
   program and the in-process floor benchmark draw with the same code. */

#include <stdint.h>
#include <stdlib.h>

static inline void floorLine(uint8_t* pixels, int width, int x0, int y0, int x1, int y1,
                             uint8_t colour) {
    int dx = abs(x1 - x0), dy = -abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, error = dx + dy;
    for (;;) {
        pixels[y0 * width + x0] = colour;
        if (x0 == x1 && y0 == y1) {
            return;
        }
        int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

#endif
