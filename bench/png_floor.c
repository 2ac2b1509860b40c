/* The least work a PNG export must do, for the benchmarks to measure `levplot --png` against: the
 * same maps read (bench/export_floor_map.h), the same pixels drawn by the plain double expression
 * of a line, labels stamped from their strokes drawn once, and each picture written as the
 * export writes it: 4-bit palette of the 16 colours, a titled map's tEXt Title, no filter, the
 * rows compressed by libdeflate at the export's level in one call, the chunks by libpng. A text
 * map's TEXTMAP is read in one read and one scan (bench/textmap_floor_scan.h), its records then
 * drawn as a binary map's.
 *   png_floor FOLDER WIDTHxHEIGHT file.wad */
#include <libdeflate.h>
#include <png.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "export_floor_map.h"
#include "floor_titles.h"
#include "textmap_floor_scan.h"

enum { deflateLevel = 8, paletteSize = 16, sizeLimit = floorPictureLimit };
enum { chunkLimit = 1 << 20 };
enum { multiplayerOnly = 0x10 };

static int width, height;
static struct FloorPicture picture;
static uint8_t* packed;

static void put16(uint8_t* p, int value) {
    p[0] = (uint8_t)value;
    p[1] = (uint8_t)((unsigned)value >> 8);
}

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
static int writePicture(FILE* out, const char* marker, const char* title) {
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
    /* A titled map's name as the export gives it: the title where it begins with the marker,
       else "MARKER (title)"; the benchmark's titles are ASCII, so Latin-1 as they stand. */
    char named[2 * floorTitleSize], key[] = "Title";
    size_t length = strlen(marker);
    int own = strncasecmp(title, marker, length) == 0 && !isalnum((unsigned char)title[length]);
    snprintf(named, sizeof named, own ? "%s" : "%s (%s)", own ? title : marker, title);
    png_text text = {.compression = PNG_TEXT_COMPRESSION_NONE, .key = key, .text = named};
    if (title[0] != 0) {
        png_set_text(png, info, &text, 1);
    }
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

/* The records of a text map as a binary map's: whole map units, a thing's skills and single
   player in the flag bits. 0 when the marker's next entry is no TEXTMAP. */
static int floorReadTextMap(const struct FloorWad* wad, int mapIndex, struct FloorMap* map) {
    const int32_t next = wad->markers[mapIndex] + 1;
    const uint8_t* entry = wad->directory + (size_t)next * floorEntrySize;
    if (next >= wad->lumpCount || strncmp((const char*)entry + 8, "TEXTMAP", 8) != 0) {
        return 0;
    }
    memset(map, 0, sizeof *map);
    int32_t bytes = 0;
    uint8_t* text = floorReadLump(wad, (struct FloorLump){floorS32(entry), floorS32(entry + 4)}, &bytes);
    struct TextScan scan;
    scanTextmap(&scan, text, (size_t)bytes);
    map->vertices = malloc((size_t)scan.vertexCount * floorVertexSize + 1);
    map->lines = malloc((size_t)scan.lineCount * floorLineSize + 1);
    map->things = malloc((size_t)scan.thingCount * floorThingSize + 1);
    for (int32_t k = 0; k < scan.vertexCount; ++k) {
        put16(map->vertices + k * floorVertexSize, (int)floor(scan.vertices[k].x + 0.5));
        put16(map->vertices + k * floorVertexSize + 2, (int)floor(scan.vertices[k].y + 0.5));
    }
    for (int32_t k = 0; k < scan.lineCount; ++k) {
        uint8_t* l = map->lines + k * floorLineSize;
        memset(l, 0, floorLineSize);
        put16(l, scan.lines[k].start > 65535 ? 65535 : (int)scan.lines[k].start);
        put16(l + 2, scan.lines[k].end > 65535 ? 65535 : (int)scan.lines[k].end);
        put16(l + 4, scan.lines[k].flags);
        put16(l + 6, scan.lines[k].special);
    }
    for (int32_t k = 0; k < scan.thingCount; ++k) {
        uint8_t* t = map->things + k * floorThingSize;
        const struct TextThingF* f = &scan.things[k];
        memset(t, 0, floorThingSize);
        put16(t, (int)floor(f->x + 0.5));
        put16(t + 2, (int)floor(f->y + 0.5));
        put16(t + 6, f->type);
        put16(t + 8, f->classes | (f->single ? 0 : multiplayerOnly));
    }
    map->vertexCount = scan.vertexCount;
    map->lineCount = scan.lineCount;
    map->thingCount = scan.thingCount;
    free(scan.vertices);
    free(scan.lines);
    free(scan.things);
    free(text);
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
    static struct FloorTitles titles;
    floorFindTitles(&wad, &titles);
    for (int i = 0; i < wad.mapCount; ++i) {
        struct FloorMap map;
        char path[4096];
        FILE* out;
        snprintf(path, sizeof path, "%s/%s.png", argv[1], wad.maps[i]);
        int read = floorReadTextMap(&wad, i, &map);
        if (!read) {
            floorLocate(&wad, i, &map);
            read = floorReadMap(&wad, &map);
        }
        if (read && (out = fopen(path, "wb")) != NULL) {
            floorWindow(&map);
            draw(&map);
            int written = writePicture(out, wad.maps[i], titles.text[i]);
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
