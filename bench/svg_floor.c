/* The least work an SVG export must do, for the benchmarks to measure `levplot --svg` against:
 * the same maps read (bench/export_floor_map.h) and the same files written, byte for byte, with
 * integers formatted by hand and stdio's "%.9g" only for the labels' few real coordinates.
 *   svg_floor FOLDER file.wad      (the pictures 1024 by 768) */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "export_floor_map.h"
#include "floor_titles.h"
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

static void put(const char* s, size_t n) {
    memcpy(space(), s, n);
    used += n;
}

/* A literal, its length known where it is written; text() for a string of any length. */
#define literal(s) put(s, sizeof s - 1)

static void text(const char* s) {
    put(s, strlen(s));
}

/* The digits written from the last back, their count known first: no reversed copy. */
static int digits(char* to, long value) {
    unsigned long magnitude = value < 0 ? 0UL - (unsigned long)value : (unsigned long)value;
    int count = 1;
    for (unsigned long power = 10; count < 19 && magnitude >= power; power *= 10) {
        ++count;
    }
    int k = count + (value < 0);
    char* at = to + k;
    do {
        *--at = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (value < 0) {
        to[0] = '-';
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

/* "%.9g" by hand: the value scaled to nine digits and rounded, its zeros at the end dropped.
 * stdio only for what needs an exponent and where the scaled value lies so near a rounding tie
 * that the scaling's one rounding might decide it. */
static void real(double value) {
    static const double powers[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4,
                                    1e5,  1e6,  1e7,  1e8,  1e9, 1e10, 1e11, 1e12};
    enum { lowest = -4, digits9 = 9 };
    char* at = space();
    double magnitude = fabs(value);
    if (magnitude == 0) {
        *at = '0';
        ++used;
        return;
    }
    int e = lowest;
    while (e < 8 && magnitude >= powers[e + 1 - lowest]) {
        ++e;
    }
    double scaled = magnitude * powers[8 - e - lowest];
    double whole = floor(scaled), fraction = scaled - whole;
    if (magnitude < 1e-4 || magnitude >= 1e9 || fabs(fraction - 0.5) < 1e-6) {
        used += (size_t)snprintf(at, room, "%.9g", value + 0.0);
        return;
    }
    long n = (long)whole + (fraction > 0.5);
    if (n == 1000000000L) {
        n /= 10, ++e;
    }
    if (e >= digits9) {
        used += (size_t)snprintf(at, room, "%.9g", value + 0.0);
        return;
    }
    char d[digits9];
    for (int i = digits9 - 1; i >= 0; --i, n /= 10) {
        d[i] = (char)('0' + n % 10);
    }
    int last = digits9 - 1; /* the last digit kept: no zeros after the point */
    while (last > e && last > 0 && d[last] == '0') {
        --last;
    }
    int k = 0;
    if (value < 0) {
        at[k++] = '-';
    }
    if (e < 0) {
        at[k++] = '0';
        at[k++] = '.';
        for (int z = -1; z > e; --z) {
            at[k++] = '0';
        }
    }
    for (int i = 0; i <= last; ++i) {
        if (i == e + 1 && e >= 0) {
            at[k++] = '.';
        }
        at[k++] = d[i];
    }
    used += (size_t)k;
}

static void gap(int negative) {
    if (!negative) {
        out[used++] = ' ';
    }
}

/* The characters of a map unit difference (within 17 bits), its sign counted. */
static int length(long value) {
    long m = value < 0 ? -value : value;
    return (value < 0) + 1 + (m >= 10) + (m >= 100) + (m >= 1000) + (m >= 10000) + (m >= 100000);
}

static int pairLength(long a, long b) {
    return length(a) + length(b) + (b < 0 ? 0 : 1);
}

static void enter(int kind, int colour) {
    if (run == kind && runColour == colour) {
        return;
    }
    if (run != runNone) {
        literal("</g>\n");
    }
    run = kind;
    runColour = colour;
    if (kind == runLine) {
        literal("<g stroke=\"");
    } else if (kind == runLabel) {
        literal("<g class=\"label\" stroke=\"");
    } else {
        literal("<g class=\"thing\" fill=\"");
        put(colours[colour], 7);
        literal("\" stroke=\"");
    }
    put(colours[colour], 7);
    literal("\">\n");
}

static void line(int x0, int y0, int x1, int y1, int colour) {
    enter(runLine, colour);
    literal("<path d=\"M");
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
    literal("\"/>\n");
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
    literal("<path d=\"");
    for (int g = 0; g < 2 && labelGlyphs[kind][g] != 0; ++g) {
        const struct LabelGlyph* glyph = labelGlyphs[kind][g];
        for (int s = 0; s < glyph->strokeCount; ++s) {
            const struct GridStroke* k = &glyph->strokes[s];
            labelPoint(map, 'M', x + k->x0 * scaleX, top + k->y0 * scaleY);
            labelPoint(map, 'L', x + k->x1 * scaleX, top + k->y1 * scaleY);
        }
        x += glyph->width * scaleX;
    }
    literal("\"/>\n");
}

static void thing(const uint8_t* t) {
    enter(runThing, floorThingColour(floorS16(t + 6)));
    literal("<path d=\"M");
    half(2L * floorS16(t) - 1);
    long y = -(2L * floorS16(t + 2) + 1);
    gap(y < 0);
    half(y);
    literal("h1v1h-1z\"/>\n");
}

/* A titled map's <title>: the title where it begins with the marker, else "MARKER (title)". */
static void title(const char* marker, const char* name) {
    size_t length = strlen(marker);
    int own = strncasecmp(name, marker, length) == 0 && !isalnum((unsigned char)name[length]);
    literal("<title>");
    if (!own) {
        text(marker);
        literal(" (");
    }
    for (const char* c = name; *c != 0; ++c) {
        char one[2] = {*c, 0};
        text(*c == '&' ? "&amp;" : *c == '<' ? "&lt;" : *c == '>' ? "&gt;" : one);
    }
    if (own) {
        literal("</title>\n");
    } else {
        literal(")</title>\n");
    }
}

static void header(const struct FloorMap* map, const char* marker, const char* name) {
    literal("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
         "width=\"");
    integer(width);
    literal("\" height=\"");
    integer(height);
    literal("\" viewBox=\"");
    long box[4] = {(long)map->originX, (long)-map->top, (long)map->spanX, (long)map->spanY};
    for (int i = 0; i < 4; ++i) {
        text(i > 0 ? " " : "");
        integer(box[i]);
    }
    literal("\" preserveAspectRatio=\"none\">\n");
    if (name[0] != 0) {
        title(marker, name);
    }
    literal("<rect");
    const char* names[4] = {" x=\"", "\" y=\"", "\" width=\"", "\" height=\""};
    for (int i = 0; i < 4; ++i) {
        text(names[i]);
        integer(box[i]);
    }
    double penX = map->spanX / width, penY = map->spanY / height;
    literal("\" fill=\"#000000\"/>\n<g fill=\"none\" stroke-width=\"");
    real(penX > penY ? penX : penY);
    literal("\" stroke-linecap=\"square\">\n");
}

static void writeMap(const struct FloorMap* map, const char* marker, const char* name) {
    double scaleX, scaleY;
    labelScale(height, &scaleX, &scaleY);
    run = runNone;
    header(map, marker, name);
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
        literal("</g>\n");
    }
    literal("</g>\n</svg>\n");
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
    static struct FloorTitles titles;
    floorFindTitles(&wad, &titles);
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
            writeMap(&map, wad.maps[i], titles.text[i]);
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
