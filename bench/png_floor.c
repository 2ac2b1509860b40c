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

enum { deflateLevel = 8, paletteSize = 16, sizeLimit = floorPictureLimit };
enum { chunkLimit = 1 << 20 };

static int width, height;
static struct FloorPicture picture;
static uint8_t* packed;

static void draw(const struct FloorMap* map) {
    const struct FloorWindow window = {map->originX, map->spanX, map->top, map->spanY};
    int e[4];
    memset(picture.pixels, 0, (size_t)width * (size_t)height);
    for (int32_t i = 0; i < map->lineCount; ++i) {
        const uint8_t* record = map->lines + (size_t)i * floorLineSize;
        if (floorLineEnds(map, i, e)) {
            floorMapLine(&picture, &window, e, floorLineColour(record), floorLabel(record));
        }
    }
    for (int32_t i = 0; i < map->thingCount; ++i) {
        const uint8_t* t = map->things + (size_t)i * floorThingSize;
        if ((t[8] & floorSkill4Mask) == floorSkill4) {
            floorMapThing(&picture, &window, floorS16(t), floorS16(t + 2),
                          floorThingColour(floorS16(t + 6)));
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
        const uint8_t* row = picture.pixels + (size_t)y * (size_t)width;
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
    packed = malloc(((size_t)width / 2 + 2) * (size_t)height);
    if (packed == NULL || !floorOpenPicture(&picture, width, height)) {
        return 1;
    }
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
