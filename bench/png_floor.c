/* The least work a PNG export must do, for the benchmarks to measure `levplot --png` against: the
 * same maps read (bench/export_floor_map.h), the same pixels drawn by the plain double expression
 * of a line, labels stamped from their strokes drawn once, and each picture written as the
 * export writes it: 4-bit palette of the 16 colours, no filter, the rows compressed by libdeflate
 * at the export's level in one call, the chunks by libpng.
 *   png_floor FOLDER WIDTHxHEIGHT file.wad */
#include <libdeflate.h>
#include <png.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "export_floor_map.h"
#include "label_strokes.h"

enum { stampRoom = 256, deflateLevel = 8, paletteSize = 16, sizeLimit = 8192 };
enum { chunkLimit = 1 << 20 };

static int width, height;
static uint8_t* pixels;
static uint8_t* packed;

struct Dot {
    int16_t x, y;
};
/* Each label's pixels from its top left, drawn once per run. */
static struct Dot* stamps[labelKinds];
static int stampSizes[labelKinds];

static inline int nearest(double p) {
    return (int)(p + 0.5);
}

static inline void put(uint8_t* target, int stride, int x, int y, uint8_t colour) {
    target[(size_t)y * (size_t)stride + (size_t)x] = colour;
}

/* Every pixel on the major axis between the ends, the minor one the line's, rounded. */
static void line(uint8_t* target, int stride, double x0, double y0, double x1, double y1,
                 uint8_t colour) {
    double dx = x1 - x0, dy = y1 - y0;
    int steep = fabs(dy) > fabs(dx);
    double slope = steep ? dx / dy : (dx == 0.0 ? 0.0 : dy / dx);
    double a0 = steep ? y0 : x0, b0 = steep ? x0 : y0, a1 = steep ? y1 : x1, b1 = steep ? x1 : y1;
    int first = nearest(a0), last = nearest(a1), step = first < last ? 1 : -1;
    int minor = nearest(b0);
    steep ? put(target, stride, minor, first, colour) : put(target, stride, first, minor, colour);
    for (int a = first + step; first != last && a != last; a += step) {
        minor = nearest(b0 + (a - a0) * slope);
        steep ? put(target, stride, minor, a, colour) : put(target, stride, a, minor, colour);
    }
    minor = nearest(b1);
    steep ? put(target, stride, minor, last, colour) : put(target, stride, last, minor, colour);
}

static void makeStamps(void) {
    double scaleX, scaleY;
    labelScale(height, &scaleX, &scaleY);
    uint8_t* scratch = calloc(stampRoom * stampRoom, 1);
    for (int kind = 0; kind < labelKinds; ++kind) {
        memset(scratch, 0, stampRoom * stampRoom);
        double x = 0;
        for (int g = 0; g < 2 && labelGlyphs[kind][g] != 0; ++g) {
            const struct LabelGlyph* glyph = labelGlyphs[kind][g];
            for (int s = 0; s < glyph->strokeCount; ++s) {
                const struct GridStroke* k = &glyph->strokes[s];
                line(scratch, stampRoom, x + k->x0 * scaleX, k->y0 * scaleY, x + k->x1 * scaleX,
                     k->y1 * scaleY, floorWhite);
            }
            x += glyph->width * scaleX;
        }
        stamps[kind] = malloc(sizeof(struct Dot) * stampRoom * stampRoom);
        for (int y = 0; y < stampRoom; ++y) {
            for (int dx = 0; dx < stampRoom; ++dx) {
                if (scratch[y * stampRoom + dx] != 0) {
                    stamps[kind][stampSizes[kind]++] = (struct Dot){(int16_t)dx, (int16_t)y};
                }
            }
        }
    }
    free(scratch);
}

static void stamp(int kind, int left, int top) {
    for (int i = 0; i < stampSizes[kind]; ++i) {
        int x = left + stamps[kind][i].x, y = top + stamps[kind][i].y;
        if (x >= 0 && y >= 0 && x < width && y < height) {
            put(pixels, width, x, y, floorWhite);
        }
    }
}

/* A map position on the picture, by the export's double mapping. */
static inline double pixelX(const struct FloorMap* map, double x) {
    return (x - map->originX) * (double)(width - 1) / map->spanX;
}

static inline double pixelY(const struct FloorMap* map, double y) {
    return (map->top - y) * (double)(height - 1) / map->spanY;
}

static void draw(const struct FloorMap* map) {
    int e[4];
    memset(pixels, 0, (size_t)width * (size_t)height);
    for (int32_t i = 0; i < map->lineCount; ++i) {
        const uint8_t* record = map->lines + (size_t)i * floorLineSize;
        if (!floorLineEnds(map, i, e)) {
            continue;
        }
        line(pixels, width, pixelX(map, e[0]), pixelY(map, e[1]), pixelX(map, e[2]),
             pixelY(map, e[3]), floorLineColour(record));
        int kind = floorLabel(record);
        if (kind > 0) {
            stamp(kind - 1, (int)floor(pixelX(map, (e[0] + e[2]) / 2.0) + 0.5),
                  (int)floor(pixelY(map, (e[1] + e[3]) / 2.0) + 0.5));
        }
    }
    for (int32_t i = 0; i < map->thingCount; ++i) {
        const uint8_t* t = map->things + (size_t)i * floorThingSize;
        double x = pixelX(map, floorS16(t)), y = pixelY(map, floorS16(t + 2));
        if ((t[8] & floorSkill4Mask) == floorSkill4 && x >= -0.5 && x < width - 0.5 && y >= -0.5 &&
            y < height - 0.5) {
            put(pixels, width, nearest(x), nearest(y), floorThingColour(floorS16(t + 6)));
        }
    }
}

/* Two pixels a byte, the first in the high half, each row after its filter byte (none): the
 * 4-bit palette picture's scanlines, compressed in one call and written as IDAT chunks. */
static int writePicture(FILE* out) {
    static const png_color palette[paletteSize] = {
        {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
        {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
        {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
        {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
    /* In locals: a byte store may alias the globals, which would be reloaded after each. */
    const int pairs = width / 2, odd = width % 2;
    const size_t stride = 1 + (size_t)pairs + (size_t)odd;
    uint8_t* to = packed;
    for (int y = 0; y < height; ++y, to += stride) {
        const uint8_t* row = pixels + (size_t)y * (size_t)width;
        to[0] = 0;
        for (int k = 0; k < pairs; ++k) {
            to[1 + k] = (uint8_t)(row[2 * k] << 4 | row[2 * k + 1]);
        }
        if (odd) {
            to[1 + pairs] = (uint8_t)(row[2 * pairs] << 4);
        }
    }
    size_t rawSize = stride * (size_t)height;
    struct libdeflate_compressor* compressor = libdeflate_alloc_compressor(deflateLevel);
    size_t bound = libdeflate_zlib_compress_bound(compressor, rawSize);
    uint8_t* stream = malloc(bound);
    size_t streamSize = libdeflate_zlib_compress(compressor, packed, rawSize, stream, bound);
    libdeflate_free_compressor(compressor);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png != NULL ? png_create_info_struct(png) : NULL;
    if (info == NULL || streamSize == 0 || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        free(stream);
        return 0;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 4, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_set_PLTE(png, info, palette, paletteSize);
    png_write_info(png, info);
    for (size_t at = 0; at < streamSize; at += chunkLimit) {
        png_write_chunk(png, (png_const_bytep) "IDAT", stream + at,
                        streamSize - at < chunkLimit ? streamSize - at : chunkLimit);
    }
    png_write_chunk(png, (png_const_bytep) "IEND", NULL, 0);
    png_destroy_write_struct(&png, &info);
    free(stream);
    return 1;
}

int main(int argc, char** argv) {
    struct FloorWad wad;
    /* The export's own size limit, within which a label's stamp fits its scratch room. */
    if (argc != 4 || sscanf(argv[2], "%dx%d", &width, &height) != 2 || width < 1 || height < 1 ||
        width > sizeLimit || height > sizeLimit || floorOpenWad(&wad, argv[3]) == 0) {
        fprintf(stderr, "usage: png_floor FOLDER WIDTHxHEIGHT file.wad\n");
        return 1;
    }
    pixels = malloc((size_t)width * (size_t)height);
    packed = malloc(((size_t)width / 2 + 2) * (size_t)height);
    makeStamps();
    for (int i = 0; i < wad.mapCount; ++i) {
        struct FloorMap map;
        char path[4096];
        FILE* out;
        floorLocate(&wad, i, &map);
        snprintf(path, sizeof path, "%s/%s.png", argv[1], wad.maps[i]);
        if (floorReadMap(&wad, &map) && (out = fopen(path, "wb")) != NULL) {
            floorWindow(&map);
            draw(&map);
            int written = writePicture(out);
            /* On the disk before it counts as written, as the export's files are. */
            written = written && fflush(out) == 0 && fsync(fileno(out)) == 0;
            if (fclose(out) == 0 && written) {
                printf("%s.png %dx%d %ld lines %ld things\n", wad.maps[i], width, height,
                       (long)map.lineCount, (long)map.thingCount);
            }
        }
        floorFreeMap(&map);
    }
    return 0;
}
