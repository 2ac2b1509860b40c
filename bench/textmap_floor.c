/* The least work `levplot --map MAPnn` must do on a text map, for the benchmarks to measure it
 * against: the directory in one read, the map's own lumps printed as the viewer prints them, the
 * TEXTMAP in one read and one table-driven scan (bench/textmap_floor_scan.h), the lines drawn
 * into a 640x480 byte buffer by the plain double mapping, the things shown at skill 4 plotted,
 * and the statistics printed from the same records.
 *   textmap_floor MAPnn file.wad < input > output */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "floor_line.h"
#include "floor_thing_rows.h"
#include "textmap_floor_scan.h"

enum { width = 640, height = 480, entrySize = 16, nameSize = 8, rowCount = floorAllRows };
enum { white = 15, noFlagColour = 5 };

static uint8_t pixels[width * height];

static uint8_t rowOfType[4096];

static int32_t s32(const uint8_t* p) {
    return (int32_t)((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) |
                     ((uint32_t)p[3] << 24));
}

static int named(const uint8_t* entry, const char* name) {
    size_t n = strlen(name);
    return memcmp(entry + 8, name, n) == 0 && (n == nameSize || entry[8 + n] == 0);
}

static uint8_t lineColour(uint16_t flags) {
    static const uint8_t byBit[8] = {7, 6, 8, 6, 4, 2, 3, 1};
    uint8_t colour = noFlagColour;
    for (int bit = 0; bit < 8; ++bit) {
        colour = (flags >> bit) & 1 ? byBit[bit] : colour;
    }
    return colour;
}

static uint8_t thingColour(int type) {
    if (type >= 1 && type <= 4) {
        return white;
    }
    if (type == 7 || type == 11 || type == 14) {
        return 10;
    }
    return type == 9 || type == 58 || type >= 3000 ? 4 : 3;
}

static void draw(const struct TextScan* s) {
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (int32_t i = 0; i < s->lineCount; ++i) {
        const struct TextLineF* l = &s->lines[i];
        if (l->start < (uint32_t)s->vertexCount && l->end < (uint32_t)s->vertexCount) {
            const struct TextVertexF *a = &s->vertices[l->start], *b = &s->vertices[l->end];
            minX = a->x < minX ? a->x : minX, minX = b->x < minX ? b->x : minX;
            maxX = a->x > maxX ? a->x : maxX, maxX = b->x > maxX ? b->x : maxX;
            minY = a->y < minY ? a->y : minY, minY = b->y < minY ? b->y : minY;
            maxY = a->y > maxY ? a->y : maxY, maxY = b->y > maxY ? b->y : maxY;
        }
    }
    double sx = (width - 1) / (maxX > minX ? maxX - minX : 1);
    double sy = (height - 1) / (maxY > minY ? maxY - minY : 1);
    for (int32_t i = 0; i < s->lineCount; ++i) {
        const struct TextLineF* l = &s->lines[i];
        if (l->start < (uint32_t)s->vertexCount && l->end < (uint32_t)s->vertexCount) {
            const struct TextVertexF *a = &s->vertices[l->start], *b = &s->vertices[l->end];
            floorLine(pixels, width, (int)((a->x - minX) * sx), (int)((maxY - a->y) * sy),
                      (int)((b->x - minX) * sx), (int)((maxY - b->y) * sy), lineColour(l->flags));
        }
    }
    for (int32_t i = 0; i < s->thingCount; ++i) {
        const struct TextThingF* t = &s->things[i];
        int x = (int)((t->x - minX) * sx), y = (int)((maxY - t->y) * sy);
        if (t->plotted && x >= 0 && y >= 0 && x < width && y < height) {
            pixels[y * width + x] = thingColour(t->type);
        }
    }
}

static void statistics(int number, const struct TextScan* s) {
    int32_t counts[rowCount][3] = {{0}};
    for (int32_t i = 0; i < s->thingCount; ++i) {
        const struct TextThingF* t = &s->things[i];
        int row = t->type >= 0 && t->type < 4096 ? rowOfType[t->type] - 1 : -1;
        if (row >= 0) {
            counts[row][0] += (t->classes & classSkill12) != 0;
            counts[row][1] += (t->classes & classSkill3) != 0;
            counts[row][2] += (t->classes & classSkill4) != 0;
        }
    }
    printf("Stats for Map: %d. Number of Things: %d\n", number, (int)s->thingCount);
    printf("                    \t1,2\t3\t4\n");
    for (int row = 0; row < rowCount; ++row) {
        printf("%-20s\t%d\t%d\t%d\n", floorRowNames[row], (int)counts[row][0], (int)counts[row][1],
               (int)counts[row][2]);
        if (row == 4 || row == 10 || row == 19 || row == floorDoomRows - 1 || row == rowCount - 1) {
            printf("\n");
        }
    }
    fflush(stdout);
    getchar();
}

int main(int argc, char** argv) {
    FILE* wad;
    uint8_t header[12];
    if (argc != 3 || strlen(argv[1]) != 5 || (wad = fopen(argv[2], "rb")) == NULL ||
        fread(header, 1, 12, wad) != 12) {
        fprintf(stderr, "usage: textmap_floor MAPnn file.wad\n");
        return 1;
    }
    int32_t count = s32(header + 4);
    size_t bytes = (size_t)count * entrySize;
    uint8_t* directory = malloc(bytes);
    if (directory == NULL || fseek(wad, s32(header + 8), SEEK_SET) != 0 ||
        fread(directory, 1, bytes, wad) != bytes) {
        return 1;
    }
    int32_t marker = 0;
    while (marker < count && !named(directory + marker * entrySize, argv[1])) {
        ++marker;
    }
    if (marker + 1 >= count || !named(directory + (marker + 1) * entrySize, "TEXTMAP")) {
        return 1;
    }
    printf("Searching for LevelID: %s...Found!\n", argv[1]);
    for (int32_t i = marker + 1; i < count; ++i) {
        const uint8_t* entry = directory + i * entrySize;
        printf("Found %.8s,\tStart %ld,\tLength %ld\n", (const char*)entry + 8, (long)s32(entry),
               (long)s32(entry + 4));
        if (named(entry, "ENDMAP")) {
            break;
        }
    }
    const uint8_t* textmap = directory + (marker + 1) * entrySize;
    size_t length = (size_t)s32(textmap + 4);
    uint8_t* text = malloc(length + 1);
    if (text == NULL || fseek(wad, s32(textmap), SEEK_SET) != 0 ||
        fread(text, 1, length, wad) != length) {
        return 1;
    }
    for (int row = 0; row < rowCount; ++row) {
        rowOfType[floorRowTypes[row] & 4095] = (uint8_t)(row + 1);
    }
    struct TextScan scan;
    scanTextmap(&scan, text, length);
    fflush(stdout);
    draw(&scan);
    getchar();
    statistics((argv[1][3] - '0') * 10 + (argv[1][4] - '0'), &scan);
    free(text);
    free(directory);
    fclose(wad);
    return 0;
}
