/* The least work a scripted viewer run must do, for the benchmarks to measure the viewer against:
 * the same reads through stdio (a 16 KiB block of whole records per refill, as the viewer reads
 * its directory and lumps) and the same bytes on standard output, on a WAD of well-formed maps. One directory walk at start-up; per map a second walk, VERTEXES into one buffer,
 * LINEDEFS twice (bounds, then integer lines into a 640x480 byte buffer with label stamps from a
 * fixed bitmap), THINGS twice (pixels, then the statistics by a type lookup).
 *   levplot_floor file.wad < menu-input > output */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "floor_line.h"
#include "floor_thing_rows.h"

enum { width = 640, height = 480 };
enum { episodes = 3, missions = 9, levelLumpCount = 9, typeCount = floorDoomRows };
enum { entrySize = 16, lineSize = 14, thingSize = 10, vertexSize = 4 };
enum { skillFourSingle = 0x04, skillFourMask = 0x14 };
enum { blockSize = 16384 };

struct Lump {
    int32_t pos, size;
};

static FILE* wad;
static int32_t lumpCount, directoryOffset;
static long fileLength;
static int present[episodes][missions];
static struct Lump indexThings[episodes][missions];
static struct Lump lumps[levelLumpCount]; /* in the order of lumpNames */
static uint8_t* vertices;
static int32_t vertexCount;
static uint8_t pixels[width * height];

static const char* const lumpNames[levelLumpCount] = {
    "THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SSECTORS",
    "NODES",  "SECTORS",  "REJECT",   "BLOCKMAP"};
enum { thingsLump = 0, linedefsLump = 1, vertexesLump = 3 };

/* Row + 1 of each type below 4096, 0 for an uncounted type. */
static uint8_t rowOfType[4096];

/* The label pixels of "E", "ES" and "C" in the 8-pixel Modern font, from their top left. */
struct Dot {
    int8_t x, y;
};
static const struct Dot labelE[] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {1, 1},
                                    {1, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {1, 4},
                                    {1, 5}, {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}};
static const struct Dot labelES[] = {
    {1, 0}, {2, 0},  {3, 0},  {4, 0}, {5, 0}, {8, 0},  {9, 0},  {1, 1},  {7, 1},  {10, 1}, {11, 1},
    {1, 2}, {7, 2},  {1, 3},  {2, 3}, {3, 3}, {4, 3},  {8, 3},  {9, 3},  {10, 3}, {1, 4},  {11, 4},
    {1, 5}, {7, 5},  {10, 5}, {11, 5}, {1, 6}, {2, 6},  {3, 6},  {4, 6},  {5, 6},  {8, 6},  {9, 6}};
static const struct Dot labelC[] = {{3, 0}, {4, 0}, {2, 1}, {5, 1}, {1, 2}, {5, 2}, {1, 3},
                                    {1, 4}, {5, 4}, {2, 5}, {5, 5}, {3, 6}, {4, 6}};

/* Whole records read a block at a time from the stream's position, as the viewer reads them. */
struct Records {
    size_t size, left; /* record size; bytes of the span not yet read */
    const uint8_t *next, *end;
    uint8_t buffer[blockSize];
};
static struct Records records;

static void startRecords(size_t size, long bytes) {
    records.size = size;
    records.left = bytes > 0 ? (size_t)bytes : 0;
    records.next = records.end = records.buffer;
}

static int refillRecords(void) {
    size_t block = blockSize - blockSize % records.size;
    size_t wanted = records.left < block ? records.left : block;
    if (wanted == 0) {
        return 0;
    }
    size_t got = fread(records.buffer, 1, wanted, wad);
    records.left = got == wanted ? records.left - wanted : 0;
    records.next = records.buffer;
    records.end = records.buffer + (got - got % records.size);
    return records.end > records.buffer;
}

/* The next record; NULL after the last whole one. */
static const uint8_t* nextRecord(void) {
    if (records.next == records.end && !refillRecords()) {
        return NULL;
    }
    const uint8_t* record = records.next;
    records.next += records.size;
    return record;
}

/* The whole directory's entries from its start; 0 when it cannot be reached. */
static int startDirectory(void) {
    if (directoryOffset < 0 || fseek(wad, directoryOffset, SEEK_SET) != 0) {
        return 0;
    }
    startRecords(entrySize, (long)lumpCount * entrySize);
    return 1;
}

static int16_t s16(const uint8_t* p) {
    return (int16_t)(uint16_t)(p[0] | (p[1] << 8));
}

static int32_t s32(const uint8_t* p) {
    return (int32_t)((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) |
                     ((uint32_t)p[3] << 24));
}

static int32_t recordsIn(struct Lump lump, int32_t size) {
    if (lump.pos < 0 || lump.size < 0) {
        return 0;
    }
    long inFile = fileLength - lump.pos;
    long bytes = lump.size < inFile ? lump.size : (inFile > 0 ? inFile : 0);
    return (int32_t)(bytes / size);
}

/* Starts the records on the lump's whole records; none when it cannot be reached. */
static void startLump(struct Lump lump, int32_t size) {
    int32_t count = recordsIn(lump, size);
    startRecords((size_t)size, count > 0 && fseek(wad, lump.pos, SEEK_SET) == 0 ? (long)count * size : 0);
}

static int spanOf(int low, int high) {
    return high - low > 0 ? high - low : 1;
}

static int indexMaps(void) {
    uint8_t h[12];
    const uint8_t* b;
    int markers = 0;
    if (fread(h, 1, 12, wad) != 12 || (h[0] != 'I' && h[0] != 'P') || memcmp(h + 1, "WAD", 3)) {
        return 0;
    }
    lumpCount = s32(h + 4);
    directoryOffset = s32(h + 8);
    if (!startDirectory()) {
        return 0;
    }
    while ((b = nextRecord()) != NULL) {
        if (b[8] != 'E' || b[10] != 'M') {
            continue;
        }
        ++markers;
        int e = b[9] - '1', m = b[11] - '1';
        struct Lump things = {0, 0};
        if ((b = nextRecord()) != NULL) {
            things.pos = s32(b);
            things.size = s32(b + 4);
        }
        if (e >= 0 && e < episodes && m >= 0 && m < missions) {
            present[e][m] = 1;
            indexThings[e][m] = things;
        }
    }
    return markers;
}

static void locate(int episode, int mission) {
    char id[5] = {'E', (char)('0' + episode), 'M', (char)('0' + mission), 0};
    const uint8_t* b;
    int marker = 0, finds = 0;
    int reached = startDirectory();
    printf("Searching for LevelID: %s...", id);
    while (reached && finds < levelLumpCount && (b = nextRecord()) != NULL) {
        if (!marker) {
            marker = memcmp(b + 8, id, 4) == 0;
            if (marker) {
                printf("Found!\n");
            }
            continue;
        }
        for (int n = 0; n < levelLumpCount; ++n) {
            if (memcmp(b + 8, lumpNames[n], strlen(lumpNames[n])) == 0) {
                lumps[n].pos = s32(b);
                lumps[n].size = s32(b + 4);
                printf("Found %s,\tStart %ld,\tLength %ld\n", lumpNames[n], (long)lumps[n].pos,
                       (long)lumps[n].size);
                ++finds;
            }
        }
    }
}

static int loadVertices(void) {
    struct Lump lump = lumps[vertexesLump];
    vertices = lump.size >= 0 && lump.size <= 65535 ? calloc((size_t)lump.size + 1, 1) : NULL;
    if (vertices == NULL) {
        printf("Can't read vertexes\n");
        return 0;
    }
    size_t wanted = (size_t)recordsIn(lump, 1), got = 0;
    if (wanted > 0 && fseek(wad, lump.pos, SEEK_SET) == 0) {
        got = fread(vertices, 1, wanted, wad);
    }
    if (got < (size_t)lump.size) {
        printf("Can't read vertexes\n");
    }
    vertexCount = lump.size / vertexSize;
    return 1;
}

struct Box {
    int minX, minY, maxX, maxY;
};

static void stamp(const struct Dot* dots, size_t n, int x, int y) {
    if (x < 0 || y < 0 || x + 12 > width || y + 7 > height) {
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        pixels[(y + dots[i].y) * width + x + dots[i].x] = 15;
    }
}

/* Both passes over LINEDEFS: pass 0 grows the box, pass 1 draws with it. */
static void lines(struct Box* box, int pass) {
    const uint8_t* b;
    int spanX = spanOf(box->minX, box->maxX), spanY = spanOf(box->minY, box->maxY);
    startLump(lumps[linedefsLump], lineSize);
    while ((b = nextRecord()) != NULL) {
        int start = b[0] | (b[1] << 8), end = b[2] | (b[3] << 8);
        if (start >= vertexCount || end >= vertexCount) {
            continue;
        }
        int ax = s16(vertices + start * 4), ay = s16(vertices + start * 4 + 2);
        int bx = s16(vertices + end * 4), by = s16(vertices + end * 4 + 2);
        if (pass == 0) {
            box->minX = ax < box->minX ? ax : box->minX, box->minX = bx < box->minX ? bx : box->minX;
            box->maxX = ax > box->maxX ? ax : box->maxX, box->maxX = bx > box->maxX ? bx : box->maxX;
            box->minY = ay < box->minY ? ay : box->minY, box->minY = by < box->minY ? by : box->minY;
            box->maxY = ay > box->maxY ? ay : box->maxY, box->maxY = by > box->maxY ? by : box->maxY;
            continue;
        }
        int x0 = (ax - box->minX) * (width - 1) / spanX, y0 = (box->maxY - ay) * (height - 1) / spanY;
        int x1 = (bx - box->minX) * (width - 1) / spanX, y1 = (box->maxY - by) * (height - 1) / spanY;
        floorLine(pixels, width, x0, y0, x1, y1, (uint8_t)(b[4] & 15));
        int special = s16(b + 6);
        if (special == 11 || special == 51 || special == 77) {
            int mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
            if (special == 11) {
                stamp(labelE, sizeof labelE / sizeof labelE[0], mx, my);
            } else if (special == 51) {
                stamp(labelES, sizeof labelES / sizeof labelES[0], mx, my);
            } else {
                stamp(labelC, sizeof labelC / sizeof labelC[0], mx, my);
            }
        }
    }
}

static uint8_t thingColour(int type) {
    if (type >= 1 && type <= 4) {
        return 15;
    }
    if (type == 7 || type == 11 || type == 14) {
        return 10;
    }
    return type == 9 || type == 58 || type >= 3000 ? 4 : 3;
}

static void things(const struct Box* box) {
    const uint8_t* b;
    int spanX = spanOf(box->minX, box->maxX), spanY = spanOf(box->minY, box->maxY);
    startLump(lumps[thingsLump], thingSize);
    while ((b = nextRecord()) != NULL) {
        int x = (s16(b) - box->minX) * (width - 1) / spanX;
        int y = (box->maxY - s16(b + 2)) * (height - 1) / spanY;
        if ((b[8] & skillFourMask) == skillFourSingle && x >= 0 && y >= 0 && x < width && y < height) {
            pixels[y * width + x] = thingColour(s16(b + 6));
        }
    }
}

static void statistics(int episode, int mission) {
    struct Lump lump = indexThings[episode - 1][mission - 1];
    int32_t counts[typeCount][3] = {{0}};
    const uint8_t* b;
    startLump(lump, thingSize);
    while ((b = nextRecord()) != NULL) {
        int type = s16(b + 6);
        int row = type >= 0 && type < 4096 ? rowOfType[type] - 1 : -1;
        if (row >= 0) {
            counts[row][0] += b[8] & 1;
            counts[row][1] += (b[8] >> 1) & 1;
            counts[row][2] += (b[8] >> 2) & 1;
        }
    }
    printf("Stats for Episode: %d, Level: %d. Number of Things: %d\n", episode, mission,
           (int)(lump.size > 0 ? lump.size / thingSize : 0));
    printf("                    \t1,2\t3\t4\n");
    for (int row = 0; row < typeCount; ++row) {
        printf("%-20s\t%d\t%d\t%d\n", floorRowNames[row], (int)counts[row][0], (int)counts[row][1],
               (int)counts[row][2]);
        if (row == 4 || row == 10 || row == 19 || row == 29) {
            printf("\n");
        }
    }
    fflush(stdout);
    getchar();
}

static void viewMap(int episode, int mission) {
    locate(episode, mission);
    if (loadVertices()) {
        fflush(stdout);
        struct Box box = {32000, 32000, -32000, -32000};
        lines(&box, 0);
        memset(pixels, 0, sizeof pixels);
        lines(&box, 1);
        things(&box);
        getchar();
        free(vertices);
        vertices = NULL;
    }
    statistics(episode, mission);
}

/* A number as the menu reads it; 0 at the end of input. */
static long readNumber(void) {
    int c = getchar();
    while (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
        c = getchar();
    }
    long value = 0;
    for (; c >= '0' && c <= '9'; c = getchar()) {
        value = value * 10 + (c - '0');
    }
    if (c != EOF) {
        ungetc(c, stdin);
    }
    return value;
}

static void menu(const char* name) {
    for (;;) {
        printf("Maps in this file (%s)\nMission\t\tEpisode 1\tEpisode 2\tEpisode 3\n", name);
        for (int m = 0; m < missions; ++m) {
            printf("   %d\t\t", m + 1);
            for (int e = 0; e < episodes; ++e) {
                printf(present[e][m] ? "   X\t\t" : "   -\t\t");
            }
            printf("\n");
        }
        printf("\nSelect Episode and Mission to draw map on: (or 0 to Quit) ");
        fflush(stdout);
        long episode = readNumber();
        if (episode == 0) {
            return;
        }
        long mission = readNumber();
        if (episode >= 1 && episode <= episodes && mission >= 1 && mission <= missions &&
            present[episode - 1][mission - 1]) {
            viewMap((int)episode, (int)mission);
        }
    }
}

int main(int argc, char** argv) {
    if (argc != 2 || (wad = fopen(argv[1], "rb")) == NULL) {
        fprintf(stderr, "usage: levplot_floor <file.wad>\n");
        return 1;
    }
    fseek(wad, 0, SEEK_END);
    fileLength = ftell(wad);
    rewind(wad);
    for (int row = 0; row < typeCount; ++row) {
        rowOfType[floorRowTypes[row] & 4095] = (uint8_t)(row + 1);
    }
    if (indexMaps() == 0) {
        return 1;
    }
    menu(argv[1]);
    fclose(wad);
    return 0;
}
