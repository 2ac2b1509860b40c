#ifndef FLOOR_TITLES_H
#define FLOOR_TITLES_H
/* The floors' map titles, plain C: the last ZMAPINFO (else MAPINFO) and DEHACKED lumps each read
   in one read; "map NAME "title"" and "map NAME lookup KEY" lines, and the HUSTR_ lines of
   DEHACKED's [STRINGS]. Enough for the benchmark's files, whose titles are all of these forms. */

#include "export_floor_map.h"

#include <ctype.h>
#include <strings.h>

enum { floorTitleSize = 256 };

struct FloorTitles {
    char text[floorMapLimit][floorTitleSize];   /* by the map's place in wad->maps */
    char lookup[floorMapLimit][floorTitleSize]; /* a MAPINFO key to look the title up by */
    char hustr[floorMapLimit][16];              /* the map's HUSTR_ key */
};

static int floorLastLump(const struct FloorWad* wad, const char* name, struct FloorLump* lump) {
    int found = 0;
    for (int32_t i = 0; i < wad->lumpCount; ++i) {
        const uint8_t* e = wad->directory + (size_t)i * floorEntrySize;
        if (strncmp((const char*)e + 8, name, 8) == 0) {
            lump->pos = floorS32(e);
            lump->size = floorS32(e + 4);
            found = 1;
        }
    }
    return found;
}

static int floorMapIndex(const struct FloorWad* wad, const char* name, size_t length) {
    for (int i = 0; i < wad->mapCount; ++i) {
        if (strlen(wad->maps[i]) == length && strncasecmp(wad->maps[i], name, length) == 0) {
            return i;
        }
    }
    return -1;
}

/* A word or a quoted string at p, copied into to; returns the place after it. */
static const char* floorToken(const char* p, const char* end, char* to, size_t* length) {
    while (p < end && (*p == ' ' || *p == '\t')) {
        ++p;
    }
    *length = 0;
    if (p < end && *p == '"') {
        for (++p; p < end && *p != '"' && *length < floorTitleSize - 1; ++p) {
            to[(*length)++] = *p;
        }
        to[*length] = 0;
        return p + 1;
    }
    while (p < end && !isspace((unsigned char)*p) && *p != '{' && *length < floorTitleSize - 1) {
        to[(*length)++] = *p++;
    }
    to[*length] = 0;
    return p;
}

static void floorMapinfo(const struct FloorWad* wad, const char* text, int32_t size,
                         struct FloorTitles* titles) {
    const char* end = text + size;
    for (const char* p = text; p < end; ++p) {
        if (p[0] == '/' && p + 1 < end && p[1] == '/') {
            p = memchr(p, '\n', (size_t)(end - p));
            if (p == NULL) {
                return;
            }
            continue;
        }
        if ((p == text || isspace((unsigned char)p[-1])) && end - p > 4 &&
            strncasecmp(p, "map", 3) == 0 && isspace((unsigned char)p[3])) {
            char name[floorTitleSize], word[floorTitleSize];
            size_t nameLength, wordLength;
            p = floorToken(p + 3, end, name, &nameLength);
            p = floorToken(p, end, word, &wordLength);
            int map = floorMapIndex(wad, name, nameLength);
            int lookup = strcasecmp(word, "lookup") == 0;
            if (lookup) {
                p = floorToken(p, end, word, &wordLength);
            }
            if (map >= 0) {
                memcpy(lookup ? titles->lookup[map] : titles->text[map], word, wordLength + 1);
            }
        }
    }
}

/* One "KEY = value" line of [STRINGS], the key and value found in line. */
static void floorString(const struct FloorWad* wad, const char* key, size_t keyLength,
                        const char* value, size_t valueLength, struct FloorTitles* titles) {
    if (valueLength >= floorTitleSize) {
        return;
    }
    for (int i = 0; i < wad->mapCount; ++i) {
        const char* hustr = titles->hustr[i];
        int named = strlen(hustr) == keyLength && strncasecmp(hustr, key, keyLength) == 0 &&
                    titles->text[i][0] == 0 && titles->lookup[i][0] == 0;
        int looked = strlen(titles->lookup[i]) == keyLength &&
                     strncasecmp(titles->lookup[i], key, keyLength) == 0;
        if (named || looked) {
            memcpy(titles->text[i], value, valueLength);
            titles->text[i][valueLength] = 0;
        }
    }
}

static void floorDehacked(const struct FloorWad* wad, const char* text, int32_t size,
                          struct FloorTitles* titles) {
    const char* end = text + size;
    int strings = 0;
    for (const char* p = text; p < end;) {
        const char* eol = memchr(p, '\n', (size_t)(end - p));
        const char* stop = eol != NULL ? eol : end;
        while (p < stop && (*p == ' ' || *p == '\t')) {
            ++p;
        }
        if (p < stop && *p == '[') {
            strings = stop - p >= 9 && strncasecmp(p, "[STRINGS]", 9) == 0;
        } else if (strings && p < stop && *p != '#') {
            const char* eq = memchr(p, '=', (size_t)(stop - p));
            if (eq != NULL) {
                const char* keyEnd = eq;
                while (keyEnd > p && isspace((unsigned char)keyEnd[-1])) {
                    --keyEnd;
                }
                const char* value = eq + 1;
                while (value < stop && (*value == ' ' || *value == '\t')) {
                    ++value;
                }
                const char* valueEnd = stop;
                while (valueEnd > value && isspace((unsigned char)valueEnd[-1])) {
                    --valueEnd;
                }
                floorString(wad, p, (size_t)(keyEnd - p), value, (size_t)(valueEnd - value),
                            titles);
            }
        }
        p = stop + 1;
    }
}

static void floorFindTitles(const struct FloorWad* wad, struct FloorTitles* titles) {
    memset(titles, 0, sizeof *titles);
    for (int i = 0; i < wad->mapCount; ++i) {
        const char* m = wad->maps[i];
        if (m[0] == 'E') {
            snprintf(titles->hustr[i], sizeof titles->hustr[i], "HUSTR_%s", m);
        } else {
            snprintf(titles->hustr[i], sizeof titles->hustr[i], "HUSTR_%d", atoi(m + 3));
        }
    }
    struct FloorLump lump;
    int32_t bytes;
    if (floorLastLump(wad, "ZMAPINFO", &lump) || floorLastLump(wad, "MAPINFO", &lump)) {
        char* text = (char*)floorReadLump(wad, lump, &bytes);
        if (text != NULL) {
            floorMapinfo(wad, text, bytes, titles);
        }
        free(text);
    }
    if (floorLastLump(wad, "DEHACKED", &lump)) {
        char* text = (char*)floorReadLump(wad, lump, &bytes);
        if (text != NULL) {
            floorDehacked(wad, text, bytes, titles);
        }
        free(text);
    }
}

#endif
