#ifndef FLOOR_PICTURE_H
#define FLOOR_PICTURE_H
/* The floors' picture, plain C: the export's and the viewer's pixels by the plain double
   expression of a line, labels stamped from their strokes drawn once per picture height, things
   at their nearest pixel. A picture of any size up to floorPictureLimit on a side. */

#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "label_strokes.h"

enum { floorStampRoom = 256, floorPictureLimit = 8192, floorLabelWhite = 15 };

struct FloorDot {
    int16_t x, y;
};

/* The picture's pixels, one byte each, and each label's pixels from its top left: as points,
   and as offsets in the picture with the extent they reach, for a label that lies inside. */
struct FloorPicture {
    int width, height;
    uint8_t* pixels;
    struct FloorDot* stamps[labelKinds];
    int32_t* offsets[labelKinds];
    int stampSizes[labelKinds];
    int stampRight[labelKinds], stampBottom[labelKinds];
};

/* The window: map x from originX over spanX, map y down from top over spanY. */
struct FloorWindow {
    double originX, spanX, top, spanY;
};

static inline int floorNearest(double p) {
    return (int)(p + 0.5);
}

static inline void floorPut(uint8_t* target, int stride, int x, int y, uint8_t colour) {
    target[(size_t)y * (size_t)stride + (size_t)x] = colour;
}

/* Every pixel on the major axis between the ends, the minor one the line's, rounded. */
static inline void floorExactLine(uint8_t* target, int stride, double x0, double y0, double x1,
                                  double y1, uint8_t colour) {
    double dx = x1 - x0, dy = y1 - y0;
    int steep = fabs(dy) > fabs(dx);
    double slope = steep ? dx / dy : (dx == 0.0 ? 0.0 : dy / dx);
    double a0 = steep ? y0 : x0, b0 = steep ? x0 : y0, a1 = steep ? y1 : x1, b1 = steep ? x1 : y1;
    int first = floorNearest(a0), last = floorNearest(a1), step = first < last ? 1 : -1;
    int minor = floorNearest(b0);
    steep ? floorPut(target, stride, minor, first, colour)
          : floorPut(target, stride, first, minor, colour);
    for (int a = first + step; first != last && a != last; a += step) {
        minor = floorNearest(b0 + (a - a0) * slope);
        steep ? floorPut(target, stride, minor, a, colour)
              : floorPut(target, stride, a, minor, colour);
    }
    minor = floorNearest(b1);
    steep ? floorPut(target, stride, minor, last, colour)
          : floorPut(target, stride, last, minor, colour);
}

/* The picture's buffer and its label stamps; 0 when they cannot be held. */
static inline int floorOpenPicture(struct FloorPicture* picture, int width, int height) {
    double scaleX, scaleY;
    memset(picture, 0, sizeof *picture);
    picture->width = width;
    picture->height = height;
    picture->pixels = malloc((size_t)width * (size_t)height);
    labelScale(height, &scaleX, &scaleY);
    uint8_t* scratch = calloc(floorStampRoom * floorStampRoom, 1);
    if (picture->pixels == NULL || scratch == NULL) {
        free(scratch);
        return 0;
    }
    for (int kind = 0; kind < labelKinds; ++kind) {
        memset(scratch, 0, floorStampRoom * floorStampRoom);
        double x = 0;
        for (int g = 0; g < 2 && labelGlyphs[kind][g] != 0; ++g) {
            const struct LabelGlyph* glyph = labelGlyphs[kind][g];
            for (int s = 0; s < glyph->strokeCount; ++s) {
                const struct GridStroke* k = &glyph->strokes[s];
                floorExactLine(scratch, floorStampRoom, x + k->x0 * scaleX, k->y0 * scaleY,
                               x + k->x1 * scaleX, k->y1 * scaleY, floorLabelWhite);
            }
            x += glyph->width * scaleX;
        }
        size_t room = (size_t)floorStampRoom * floorStampRoom;
        struct FloorDot* dots = malloc(sizeof(struct FloorDot) * room);
        int32_t* offsets = malloc(sizeof(int32_t) * room);
        for (int y = 0; dots != NULL && offsets != NULL && y < floorStampRoom; ++y) {
            for (int dx = 0; dx < floorStampRoom; ++dx) {
                if (scratch[y * floorStampRoom + dx] != 0) {
                    int n = picture->stampSizes[kind]++;
                    dots[n] = (struct FloorDot){(int16_t)dx, (int16_t)y};
                    offsets[n] = y * width + dx;
                    picture->stampRight[kind] = dx > picture->stampRight[kind] ? dx : picture->stampRight[kind];
                    picture->stampBottom[kind] = y;
                }
            }
        }
        picture->stamps[kind] = dots;
        picture->offsets[kind] = offsets;
        if (dots == NULL || offsets == NULL) {
            free(scratch);
            return 0;
        }
    }
    free(scratch);
    return 1;
}

/* Label kind (0 "E", 1 "ES", 2 "C") with its top left at the pixel, cut at the picture's edges. */
static inline void floorStamp(struct FloorPicture* picture, int kind, int left, int top) {
    if (left >= 0 && top >= 0 && left + picture->stampRight[kind] < picture->width &&
        top + picture->stampBottom[kind] < picture->height) {
        uint8_t* at = picture->pixels + (size_t)top * (size_t)picture->width + (size_t)left;
        const int32_t* offsets = picture->offsets[kind];
        for (int i = 0, n = picture->stampSizes[kind]; i < n; ++i) {
            at[offsets[i]] = floorLabelWhite;
        }
        return;
    }
    const struct FloorDot* dots = picture->stamps[kind];
    for (int i = 0; i < picture->stampSizes[kind]; ++i) {
        int x = left + dots[i].x, y = top + dots[i].y;
        if (x >= 0 && y >= 0 && x < picture->width && y < picture->height) {
            floorPut(picture->pixels, picture->width, x, y, floorLabelWhite);
        }
    }
}

/* A map position on the picture, by the export's double mapping. */
static inline double floorPixelX(const struct FloorPicture* p, const struct FloorWindow* w,
                                 double x) {
    return (x - w->originX) * (double)(p->width - 1) / w->spanX;
}

static inline double floorPixelY(const struct FloorPicture* p, const struct FloorWindow* w,
                                 double y) {
    return (w->top - y) * (double)(p->height - 1) / w->spanY;
}

/* The line between two map points and its label (kind 0 none, 1 "E", 2 "ES", 3 "C") at the
   pixel holding its midpoint. */
static inline void floorMapLine(struct FloorPicture* p, const struct FloorWindow* w,
                                const int* e, uint8_t colour, int label) {
    floorExactLine(p->pixels, p->width, floorPixelX(p, w, e[0]), floorPixelY(p, w, e[1]),
                   floorPixelX(p, w, e[2]), floorPixelY(p, w, e[3]), colour);
    if (label > 0) {
        floorStamp(p, label - 1, (int)floor(floorPixelX(p, w, (e[0] + e[2]) / 2.0) + 0.5),
                   (int)floor(floorPixelY(p, w, (e[1] + e[3]) / 2.0) + 0.5));
    }
}

/* A thing seen at skill 4 in single play, at its nearest pixel when that lies in the picture. */
static inline void floorMapThing(struct FloorPicture* p, const struct FloorWindow* w, int mapX,
                                 int mapY, uint8_t colour) {
    double x = floorPixelX(p, w, mapX), y = floorPixelY(p, w, mapY);
    if (x >= -0.5 && x < p->width - 0.5 && y >= -0.5 && y < p->height - 0.5) {
        floorPut(p->pixels, p->width, floorNearest(x), floorNearest(y), colour);
    }
}

/* The lines' bounding box as the window, a side widened by one unit each way where it is empty.
   The box of no line is turned inside out, so its window is ordered again. */
static inline struct FloorWindow floorBoxWindow(int minX, int minY, int maxX, int maxY) {
    struct FloorWindow w;
    if (minX == maxX) {
        --minX, ++maxX;
    }
    if (minY == maxY) {
        --minY, ++maxY;
    }
    w.originX = minX < maxX ? minX : maxX;
    w.spanX = abs(maxX - minX);
    w.top = minY > maxY ? minY : maxY;
    w.spanY = abs(maxY - minY);
    return w;
}

/* The export's colour of a line: that of the highest of its low eight flag bits. */
static inline uint8_t floorFlagColour(unsigned flags) {
    static const uint8_t byBit[8] = {7, 6, 8, 6, 4, 2, 3, 1};
    flags &= 0xFF;
    return flags == 0 ? 5 : byBit[31 - __builtin_clz(flags)];
}

/* The colour of a thing of the type. */
static inline uint8_t floorTypeColour(int type) {
    if (type >= 1 && type <= 4) {
        return 15;
    }
    if (type == 7 || type == 11 || type == 14) {
        return 10;
    }
    return type == 9 || type == 58 || type >= 3000 ? 4 : 3;
}

/* The label of a line's special: 0 none, 1 "E", 2 "ES", 3 "C". */
static inline int floorSpecialLabel(int special) {
    return special == 11 ? 1 : special == 51 ? 2 : special == 77 ? 3 : 0;
}

#endif
