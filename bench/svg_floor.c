/* The least work an SVG export must do, for the benchmarks to measure `levplot --svg` against:
 * the same maps read (bench/export_floor_map.h) and the same files written, byte for byte, with
 * integers formatted by hand and stdio's "%.9g" only for the labels' few real coordinates.
 *   svg_floor FOLDER file.wad      (the pictures 1024 by 768) */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "export_floor_map.h"
#include "label_strokes.h"

enum { width = 1024, height = 768, outSize = 1 << 16, room = 64 };
enum { runNone, runLine, runLabel, runThing };

static char out[outSize];
static size_t used;
static FILE* file;
static int run, runColour;
static char colours[16][8];

static void flush(void) {
    fwrite(out, 1, used, file);
    used = 0;
}

static char* space(void) {
    if (used + room > outSize) {
        flush();
    }
    return out + used;
}

static void text(const char* s) {
    size_t n = strlen(s);
    memcpy(space(), s, n);
    used += n;
}

static int digits(char* to, long value) {
    char reversed[24];
    int n = 0, k = 0;
    unsigned long magnitude = value < 0 ? 0UL - (unsigned long)value : (unsigned long)value;
    do {
        reversed[n++] = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (value < 0) {
        to[k++] = '-';
    }
    while (n > 0) {
        to[k++] = reversed[--n];
    }
    return k;
}

static void integer(long value) {
    char* at = space();
    used += (size_t)digits(at, value);
}

/* Half of an odd number: its whole part and ".5". */
static void half(long twice) {
    char* at = space();
    int k = 0;
    if (twice < 0) {
        at[k++] = '-';
        twice = -twice;
    }
    k += digits(at + k, twice / 2);
    memcpy(at + k, ".5", 2);
    used += (size_t)k + 2;
}

static void real(double value) {
    used += (size_t)snprintf(space(), room, "%.9g", value + 0.0);
}

static void gap(int negative) {
    if (!negative) {
        out[used++] = ' ';
    }
}

static int pairLength(long a, long b) {
    char scratch[48];
    return digits(scratch, a) + digits(scratch, b) + (b < 0 ? 0 : 1);
}

static void enter(int kind, int colour) {
    if (run == kind && runColour == colour) {
        return;
    }
    if (run != runNone) {
        text("</g>\n");
    }
    run = kind;
    runColour = colour;
    if (kind == runLine) {
        text("<g stroke=\"");
    } else if (kind == runLabel) {
        text("<g class=\"label\" stroke=\"");
    } else {
        text("<g class=\"thing\" fill=\"");
        text(colours[colour]);
        text("\" stroke=\"");
    }
    text(colours[colour]);
    text("\">\n");
}

static void line(int x0, int y0, int x1, int y1, int colour) {
    enter(runLine, colour);
    text("<path d=\"M");
    integer(x0);
    gap(-y0 < 0);
    integer(-y0);
    char* at = space();
    if (x0 == x1 && y0 != y1) {
        *at = 'v', ++used, integer(y0 - y1);
    } else if (y0 == y1 && x0 != x1) {
        *at = 'h', ++used, integer(x1 - x0);
    } else if (pairLength(x1 - x0, y0 - y1) < pairLength(x1, -y1)) {
        *at = 'l', ++used, integer(x1 - x0), gap(y0 - y1 < 0), integer(y0 - y1);
    } else {
        *at = 'L', ++used, integer(x1), gap(-y1 < 0), integer(-y1);
    }
    text("\"/>\n");
}

/* A pixel coordinate of a label's stroke back in map units, the y axis turned. */
static void labelPoint(const struct FloorMap* map, char command, double px, double py) {
    double x = map->originX + px * map->spanX / (double)(width - 1);
    double y = -map->top + py * map->spanY / (double)(height - 1);
    *space() = command;
    ++used;
    real(x);
    gap(y + 0.0 < 0);
    real(y);
}

/* The label at the pixel holding the line's midpoint, its strokes from there. */
static void label(const struct FloorMap* map, int kind, const int* e, double scaleX, double scaleY) {
    double atX = ((e[0] + e[2]) / 2.0 - map->originX) * (double)(width - 1) / map->spanX;
    double atY = (map->top - (e[1] + e[3]) / 2.0) * (double)(height - 1) / map->spanY;
    double x = (int)floor(atX + 0.5), top = (int)floor(atY + 0.5);
    enter(runLabel, floorWhite);
    text("<path d=\"");
    for (int g = 0; g < 2 && labelGlyphs[kind][g] != 0; ++g) {
        const struct LabelGlyph* glyph = labelGlyphs[kind][g];
        for (int s = 0; s < glyph->strokeCount; ++s) {
            const struct GridStroke* k = &glyph->strokes[s];
            labelPoint(map, 'M', x + k->x0 * scaleX, top + k->y0 * scaleY);
            labelPoint(map, 'L', x + k->x1 * scaleX, top + k->y1 * scaleY);
        }
        x += glyph->width * scaleX;
    }
    text("\"/>\n");
}

static void thing(const uint8_t* t) {
    enter(runThing, floorThingColour(floorS16(t + 6)));
    text("<path d=\"M");
    half(2L * floorS16(t) - 1);
    long y = -(2L * floorS16(t + 2) + 1);
    gap(y < 0);
    half(y);
    text("h1v1h-1z\"/>\n");
}

static void header(const struct FloorMap* map) {
    text("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
         "width=\"");
    integer(width);
    text("\" height=\"");
    integer(height);
    text("\" viewBox=\"");
    long box[4] = {(long)map->originX, (long)-map->top, (long)map->spanX, (long)map->spanY};
    for (int i = 0; i < 4; ++i) {
        text(i > 0 ? " " : "");
        integer(box[i]);
    }
    text("\" preserveAspectRatio=\"none\">\n<rect");
    const char* names[4] = {" x=\"", "\" y=\"", "\" width=\"", "\" height=\""};
    for (int i = 0; i < 4; ++i) {
        text(names[i]);
        integer(box[i]);
    }
    double penX = map->spanX / width, penY = map->spanY / height;
    text("\" fill=\"#000000\"/>\n<g fill=\"none\" stroke-width=\"");
    real(penX > penY ? penX : penY);
    text("\" stroke-linecap=\"square\">\n");
}

static void writeMap(const struct FloorMap* map) {
    double scaleX, scaleY;
    labelScale(height, &scaleX, &scaleY);
    run = runNone;
    header(map);
    int e[4];
    for (int32_t i = 0; i < map->lineCount; ++i) {
        const uint8_t* record = map->lines + (size_t)i * floorLineSize;
        if (floorLineEnds(map, i, e)) {
            line(e[0], e[1], e[2], e[3], floorLineColour(record));
            int kind = floorLabel(record);
            if (kind > 0) {
                label(map, kind - 1, e, scaleX, scaleY);
            }
        }
    }
    for (int32_t i = 0; i < map->thingCount; ++i) {
        const uint8_t* t = map->things + (size_t)i * floorThingSize;
        if ((t[8] & floorSkill4Mask) == floorSkill4) {
            thing(t);
        }
    }
    if (run != runNone) {
        text("</g>\n");
    }
    text("</g>\n</svg>\n");
    flush();
}

int main(int argc, char** argv) {
    static const unsigned char palette[16][3] = {
        {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
        {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
        {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
        {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
    struct FloorWad wad;
    if (argc != 3 || floorOpenWad(&wad, argv[2]) == 0) {
        fprintf(stderr, "usage: svg_floor FOLDER file.wad\n");
        return 1;
    }
    for (int c = 0; c < 16; ++c) {
        snprintf(colours[c], sizeof colours[c], "#%02x%02x%02x", palette[c][0], palette[c][1],
                 palette[c][2]);
    }
    for (int i = 0; i < wad.mapCount; ++i) {
        struct FloorMap map;
        char path[4096];
        floorLocate(&wad, i, &map);
        snprintf(path, sizeof path, "%s/%s.svg", argv[1], wad.maps[i]);
        if (floorReadMap(&wad, &map) && (file = fopen(path, "wb")) != NULL) {
            floorWindow(&map);
            writeMap(&map);
            /* On the disk before it counts as written, as the export's files are. */
            int written = fflush(file) == 0 && fsync(fileno(file)) == 0;
            written = fclose(file) == 0 && written;
            if (written) {
                printf("%s.svg %dx%d %ld lines %ld things\n", wad.maps[i], width, height,
                       (long)map.lineCount, (long)map.thingCount);
            }
        }
        floorFreeMap(&map);
    }
    return 0;
}
