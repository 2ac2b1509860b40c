/* The floor of levplot --list: the same table from the same lumps, plain C on stdio. The
   directory, and each map's THINGS and SECTORS, each in one read; the titles as floor_titles.h
   reads them. Doom-format maps, as the benchmark's files hold. */

#include "floor_titles.h"

enum { floorSectorSize = 26, floorSectors = 6, floorRecordLimit = 32767 };
enum { floorSkillBits = 3, floorMultiplayer = 0x10, floorSecretType = 9, floorBoomSecret = 0x80 };

/* 1 for a monster of the kill tally, 2 for an item of the item tally, else 0. */
static int tallyKind(int type) {
    switch (type) {
    case 3004: case 9: case 3001: case 3002: case 58: case 3005: case 3003: case 16: case 7:
    case 65: case 64: case 66: case 67: case 68: case 69: case 71: case 84: case 72:
        return 1;
    case 2014: case 2015: case 2013: case 83: case 2022: case 2023: case 2024: case 2026:
    case 2045:
        return 2;
    default:
        return 0;
    }
}

static int32_t records(struct FloorLump lump, int size) {
    int32_t n = lump.size > 0 ? lump.size / size : 0;
    return n < floorRecordLimit ? n : floorRecordLimit;
}

static void titleField(const char* title) {
    putchar('\t');
    for (const char* c = title; *c != 0; ++c) {
        putchar(*c == '\t' || *c == '\n' || *c == '\r' ? ' ' : *c);
    }
    putchar('\n');
}

int main(int argc, char** argv) {
    struct FloorWad wad;
    if (argc != 3 || strcmp(argv[1], "--list") != 0 || floorOpenWad(&wad, argv[2]) == 0) {
        fprintf(stderr, "usage: list_floor --list file.wad\n");
        return 1;
    }
    static struct FloorTitles titles;
    floorFindTitles(&wad, &titles);
    fputs("Map\tFormat\tVertices\tLines\tSectors\tThings\tMonsters 1,2/3/4\tItems 1,2/3/4\t"
          "Secrets\tTitle\n", stdout);
    for (int i = 0; i < wad.mapCount; ++i) {
        struct FloorMap map;
        floorLocate(&wad, i, &map);
        int32_t bytes = 0;
        uint8_t* things = floorReadLump(&wad, map.lumps[floorThings], &bytes);
        int32_t thingCount = records(map.lumps[floorThings], floorThingSize);
        int counts[3][floorSkillBits] = {{0}};
        for (int32_t t = 0; things != NULL && t < thingCount; ++t) {
            const uint8_t* r = things + (size_t)t * floorThingSize;
            int flags = r[8];
            int kind = (flags & floorMultiplayer) == 0 ? tallyKind(floorS16(r + 6)) : 0;
            for (int s = 0; s < floorSkillBits; ++s) {
                counts[kind][s] += (flags >> s) & 1;
            }
        }
        uint8_t* sectors = floorReadLump(&wad, map.lumps[floorSectors], &bytes);
        int32_t sectorCount = records(map.lumps[floorSectors], floorSectorSize);
        int secrets = 0;
        for (int32_t s = 0; sectors != NULL && s < sectorCount; ++s) {
            int special = floorS16(sectors + (size_t)s * floorSectorSize + 22);
            secrets += (special & 0x1F) == floorSecretType || (special & floorBoomSecret) != 0;
        }
        printf("%s\tDoom\t%ld\t%ld\t%ld\t%ld\t%d/%d/%d\t%d/%d/%d\t%d", wad.maps[i],
               (long)records(map.lumps[floorVertexes], floorVertexSize),
               (long)records(map.lumps[floorLinedefs], floorLineSize), (long)sectorCount,
               (long)thingCount, counts[1][0], counts[1][1], counts[1][2], counts[2][0],
               counts[2][1], counts[2][2], secrets);
        titleField(titles.text[i]);
        free(things);
        free(sectors);
    }
    return 0;
}
