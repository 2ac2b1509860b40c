#ifndef EXPORT_FLOOR_MAP_H
#define EXPORT_FLOOR_MAP_H
/* The export floors' map reading, plain C on stdio: the directory in one read, the markers listed
   in one pass, each map's own lumps read from its marker on (Doom-format maps, as every benchmark
   WAD holds), VERTEXES, LINEDEFS and THINGS each in one read, and the map's
   window with the export's double mapping of map units onto pixels. */

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "floor_picture.h"

enum { floorEntrySize = 16, floorLineSize = 14, floorThingSize = 10, floorVertexSize = 4 };
enum { floorLumpNames = 9, floorMapLimit = 199, floorVertexLimit = 65535 };
enum { floorSkill4 = 0x04, floorSkill4Mask = 0x14 };
enum { floorWhite = 15 };

struct FloorLump {
    int32_t pos, size;
};

struct FloorWad {
    FILE* file;
    long length;
    int32_t lumpCount;
    uint8_t* directory; /* lumpCount entries */
    char maps[floorMapLimit][6];
    int32_t markers[floorMapLimit]; /* each map's marker entry */
    int mapCount;
};

/* One map as read: lumps in the order of floorLumpOrder, its records, its window. */
struct FloorMap {
    struct FloorLump lumps[floorLumpNames];
    uint8_t* vertices;
    int32_t vertexCount;
    uint8_t* lines;
    int32_t lineCount;
    uint8_t* things;
    int32_t thingCount;
    double originX, spanX, top, spanY; /* the window: x from originX, y down from top */
};

static const char* const floorLumpOrder[floorLumpNames] = {
    "THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SSECTORS",
    "NODES",  "SECTORS",  "REJECT",   "BLOCKMAP"};
enum { floorThings = 0, floorLinedefs = 1, floorVertexes = 3 };

static inline int16_t floorS16(const uint8_t* p) {
    return (int16_t)(uint16_t)(p[0] | (p[1] << 8));
}

static inline int32_t floorS32(const uint8_t* p) {
    return (int32_t)((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) |
                     ((uint32_t)p[3] << 24));
}

static int floorDigit(char c) {
    return c >= '0' && c <= '9';
}

static int floorPadded(const char* name, int from) {
    for (int i = from; i < 8; ++i) {
        if (name[i] != 0) {
            return 0;
        }
    }
    return 1;
}

/* 4 for ExMy, 5 for MAPxx but MAP00, else 0; the name's slot among the 199 in *slot. */
static int floorMarkerLength(const char* n, int* slot) {
    if (n[0] == 'E' && floorDigit(n[1]) && n[2] == 'M' && floorDigit(n[3]) && floorPadded(n, 4)) {
        *slot = (n[1] - '0') * 10 + (n[3] - '0');
        return 4;
    }
    if (memcmp(n, "MAP", 3) == 0 && floorDigit(n[3]) && floorDigit(n[4]) &&
        !(n[3] == '0' && n[4] == '0') && floorPadded(n, 5)) {
        *slot = 100 + (n[3] - '0') * 10 + (n[4] - '0') - 1;
        return 5;
    }
    return 0;
}

/* One pass: each name's first marker, in directory order. */
static void floorListMaps(struct FloorWad* wad) {
    char seen[floorMapLimit] = {0};
    for (int32_t i = 0; i < wad->lumpCount; ++i) {
        const char* name = (const char*)wad->directory + (size_t)i * floorEntrySize + 8;
        int slot = 0, length = floorMarkerLength(name, &slot);
        if (length > 0 && !seen[slot]) {
            seen[slot] = 1;
            memset(wad->maps[wad->mapCount], 0, 6);
            memcpy(wad->maps[wad->mapCount], name, (size_t)length);
            wad->markers[wad->mapCount++] = i;
        }
    }
}

/* The header and the whole directory; 0 when the file is no WAD or holds no map. */
static int floorOpenWad(struct FloorWad* wad, const char* path) {
    uint8_t header[12];
    memset(wad, 0, sizeof *wad);
    wad->file = fopen(path, "rb");
    if (wad->file == NULL || fread(header, 1, 12, wad->file) != 12 ||
        (header[0] != 'I' && header[0] != 'P') || memcmp(header + 1, "WAD", 3) != 0) {
        return 0;
    }
    fseek(wad->file, 0, SEEK_END);
    wad->length = ftell(wad->file);
    wad->lumpCount = floorS32(header + 4);
    int32_t offset = floorS32(header + 8);
    size_t bytes = (size_t)wad->lumpCount * floorEntrySize;
    wad->directory = wad->lumpCount > 0 ? malloc(bytes) : NULL;
    if (wad->directory == NULL || fseek(wad->file, offset, SEEK_SET) != 0 ||
        fread(wad->directory, 1, bytes, wad->file) != bytes) {
        return 0;
    }
    floorListMaps(wad);
    return wad->mapCount;
}

/* The map lumps right after the map's marker, the first of each name. */
static void floorLocate(const struct FloorWad* wad, int map, struct FloorMap* out) {
    static const char* const others[] = {"SEGS", "BEHAVIOR", "SCRIPTS", "GL_"};
    unsigned found = 0;
    memset(out, 0, sizeof *out);
    for (int32_t i = wad->markers[map] + 1; i < wad->lumpCount; ++i) {
        const uint8_t* entry = wad->directory + (size_t)i * floorEntrySize;
        const char* name = (const char*)entry + 8;
        int known = 0;
        for (int n = 0; n < floorLumpNames; ++n) {
            if (strncmp(name, floorLumpOrder[n], 8) == 0) {
                known = 1;
                if ((found & 1u << n) == 0) {
                    found |= 1u << n;
                    out->lumps[n].pos = floorS32(entry);
                    out->lumps[n].size = floorS32(entry + 4);
                }
            }
        }
        for (int n = 0; n < 4; ++n) {
            known |= strncmp(name, others[n], n == 3 ? 3 : 8) == 0;
        }
        if (!known) {
            return;
        }
    }
}

/* The lump's bytes that lie in the file, in one read into a buffer one byte longer, zeroed. */
static uint8_t* floorReadLump(const struct FloorWad* wad, struct FloorLump lump, int32_t* bytes) {
    long inFile = lump.pos >= 0 && lump.size >= 0 ? wad->length - lump.pos : 0;
    *bytes = (int32_t)(lump.size < inFile ? lump.size : (inFile > 0 ? inFile : 0));
    uint8_t* data = calloc((size_t)(lump.size > 0 ? lump.size : 0) + 1, 1);
    if (data != NULL && *bytes > 0 && fseek(wad->file, lump.pos, SEEK_SET) == 0) {
        *bytes = (int32_t)fread(data, 1, (size_t)*bytes, wad->file);
    }
    return data;
}

/* Vertexes, lines and things, and the window of the lines' bounding box; 0 when the vertexes
   cannot be held. */
static int floorReadMap(const struct FloorWad* wad, struct FloorMap* map) {
    struct FloorLump vertexes = map->lumps[floorVertexes];
    int32_t bytes = 0;
    if (vertexes.size < 0 || vertexes.size > floorVertexLimit) {
        return 0;
    }
    map->vertices = floorReadLump(wad, vertexes, &bytes);
    map->vertexCount = vertexes.size / floorVertexSize;
    map->lines = floorReadLump(wad, map->lumps[floorLinedefs], &bytes);
    map->lineCount = bytes / floorLineSize;
    map->things = floorReadLump(wad, map->lumps[floorThings], &bytes);
    map->thingCount = bytes / floorThingSize;
    return map->vertices != NULL && map->lines != NULL && map->things != NULL;
}

static void floorFreeMap(struct FloorMap* map) {
    free(map->vertices);
    free(map->lines);
    free(map->things);
}

/* Line i's ends; 0 when a vertex number lies outside the vertexes. */
static inline int floorLineEnds(const struct FloorMap* map, int32_t i, int* ends) {
    const uint8_t* line = map->lines + (size_t)i * floorLineSize;
    int start = line[0] | (line[1] << 8), end = line[2] | (line[3] << 8);
    if (start >= map->vertexCount || end >= map->vertexCount) {
        return 0;
    }
    ends[0] = floorS16(map->vertices + start * 4);
    ends[1] = floorS16(map->vertices + start * 4 + 2);
    ends[2] = floorS16(map->vertices + end * 4);
    ends[3] = floorS16(map->vertices + end * 4 + 2);
    return 1;
}

static inline int floorMin(int a, int b) {
    return a < b ? a : b;
}

static inline int floorMax(int a, int b) {
    return a > b ? a : b;
}

/* The window of the lines' bounding box (floorBoxWindow). */
static void floorWindow(struct FloorMap* map) {
    int minX = 32000, minY = 32000, maxX = -32000, maxY = -32000, e[4];
    for (int32_t i = 0; i < map->lineCount; ++i) {
        if (floorLineEnds(map, i, e)) {
            minX = floorMin(minX, floorMin(e[0], e[2]));
            minY = floorMin(minY, floorMin(e[1], e[3]));
            maxX = floorMax(maxX, floorMax(e[0], e[2]));
            maxY = floorMax(maxY, floorMax(e[1], e[3]));
        }
    }
    struct FloorWindow w = floorBoxWindow(minX, minY, maxX, maxY);
    map->originX = w.originX;
    map->spanX = w.spanX;
    map->top = w.top;
    map->spanY = w.spanY;
}

static inline uint8_t floorLineColour(const uint8_t* line) {
    return floorFlagColour(line[4]);
}

static inline uint8_t floorThingColour(int type) {
    return floorTypeColour(type);
}

static inline int floorLabel(const uint8_t* line) {
    return floorSpecialLabel(floorS16(line + 6));
}

#endif
