/* The least work a scripted viewer run must do, for the benchmarks to measure the viewer against:
 * the same reads through stdio (a 16 KiB block of whole records per refill, as the viewer reads
 * its directory and lumps), the same bytes on standard output and the same pixels, on a WAD of
 * well-formed maps. One directory walk at start-up; per map a second walk, VERTEXES into one
 * buffer, LINEDEFS twice (bounds, then the viewer's lines and label stamps into a 640x480 byte
 * buffer, bench/floor_picture.h), THINGS twice (pixels, then the statistics by a type lookup).
 * With --map, one map by its marker's name, in the Doom or the Hexen format, as levplot --map shows
 * it: one walk to the marker and its own lumps, then the same per map. With a folder, each picture
 * is also written there as a PPM file, for its pixels to be compared.
 *   levplot_floor file.wad [folder] < menu-input > output
 *   levplot_floor --map NAME file.wad [folder] < keys > output */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "floor_picture.h"
#include "floor_thing_rows.h"

enum { width = 640, height = 480 };
enum { episodes = 3, missions = 9, levelLumpCount = 9, typeCount = floorDoomRows };
enum { entrySize = 16, vertexSize = 4 };
/* Shown at skill 4 in a single-player game: Doom's bit 4 without its multiplayer bit, Hexen's with
   its single-player bit. */
enum { skillFourSingle = 0x04, skillFourMask = 0x14, hexenSkillFourSingle = 0x104 };
enum { blockSize = 16384 };

struct Lump {
    int32_t pos, size;
};

/* Where a format keeps what the floor reads of its records. */
struct Format {
    int lineSize, thingSize;
    int thingX, thingType, thingFlags; /* byte offsets in a thing */
    int shownMask, shownBits;          /* flags of a thing the picture shows */
    int hexen;                         /* its special is a byte, its exits 243 and 244 */
};
static const struct Format doomFormat = {14, 10, 0, 6, 8, skillFourMask, skillFourSingle, 0};
static const struct Format hexenFormat = {
    16, 20, 2, 10, 12, hexenSkillFourSingle, hexenSkillFourSingle, 1};
static struct Format format;

static FILE* wad;
static int32_t lumpCount, directoryOffset;
static long fileLength;
static int present[episodes][missions];
static struct Lump indexThings[episodes][missions];
static struct Lump lumps[levelLumpCount]; /* in the order of lumpNames */
static uint8_t* vertices;
static int32_t vertexCount;
static struct FloorPicture picture;
static const char* pictureFolder; /* where each picture is written for comparison; NULL: none */

static const char* const lumpNames[levelLumpCount] = {
    "THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SSECTORS",
    "NODES",  "SECTORS",  "REJECT",   "BLOCKMAP"};
enum { thingsLump = 0, linedefsLump = 1, vertexesLump = 3 };

/* Row + 1 of each type below 4096, 0 for an uncounted type; Doom II's after the 30. */
static uint8_t rowOfType[4096];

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

/* The record loops are made once per format, inline, so the Doom format's read no offsets. */
#define FORMAT_INLINE static inline __attribute__((always_inline))

/* Both passes over LINEDEFS: pass 0 grows the box, pass 1 draws in its window. */
FORMAT_INLINE void linesIn(const struct Format in, struct Box* box, int pass) {
    const uint8_t* b;
    struct FloorWindow window = floorBoxWindow(box->minX, box->minY, box->maxX, box->maxY);
    startLump(lumps[linedefsLump], in.lineSize);
    while ((b = nextRecord()) != NULL) {
        int start = b[0] | (b[1] << 8), end = b[2] | (b[3] << 8);
        if (start >= vertexCount || end >= vertexCount) {
            continue;
        }
        int e[4] = {s16(vertices + start * 4), s16(vertices + start * 4 + 2),
                    s16(vertices + end * 4), s16(vertices + end * 4 + 2)};
        if (pass == 0) {
            box->minX = e[0] < box->minX ? e[0] : box->minX, box->minX = e[2] < box->minX ? e[2] : box->minX;
            box->maxX = e[0] > box->maxX ? e[0] : box->maxX, box->maxX = e[2] > box->maxX ? e[2] : box->maxX;
            box->minY = e[1] < box->minY ? e[1] : box->minY, box->minY = e[3] < box->minY ? e[3] : box->minY;
            box->maxY = e[1] > box->maxY ? e[1] : box->maxY, box->maxY = e[3] > box->maxY ? e[3] : box->maxY;
            continue;
        }
        int special = in.hexen ? (b[6] == 243 ? 11 : b[6] == 244 ? 51 : 0) : s16(b + 6);
        floorMapLine(&picture, &window, e, floorFlagColour(b[4]), floorSpecialLabel(special));
    }
}

FORMAT_INLINE void thingsIn(const struct Format in, const struct Box* box) {
    const uint8_t* b;
    struct FloorWindow window = floorBoxWindow(box->minX, box->minY, box->maxX, box->maxY);
    startLump(lumps[thingsLump], in.thingSize);
    while ((b = nextRecord()) != NULL) {
        /* Doom's bits are in the low byte. */
        int flags = b[in.thingFlags] | (in.hexen ? b[in.thingFlags + 1] << 8 : 0);
        if ((flags & in.shownMask) == in.shownBits) {
            floorMapThing(&picture, &window, s16(b + in.thingX), s16(b + in.thingX + 2),
                          floorTypeColour(s16(b + in.thingType)));
        }
    }
}

/* The picture as a PPM file of its palette colours, for the pixels to be compared. */
static void writePicture(const char* name) {
    static const uint8_t palette[16][3] = {
        {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
        {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
        {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
        {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
    char path[4096];
    snprintf(path, sizeof path, "%s/%s.ppm", pictureFolder, name);
    FILE* out = fopen(path, "wb");
    if (out == NULL) {
        return;
    }
    fprintf(out, "P6\n%d %d\n255\n", width, height);
    for (int i = 0; i < width * height; ++i) {
        fwrite(palette[picture.pixels[i] & 15], 1, 3, out);
    }
    fclose(out);
}

static void printRow(const char* name, const int32_t* counts) {
    printf("%-20s\t%d\t%d\t%d\n", name, (int)counts[0], (int)counts[1], (int)counts[2]);
}

FORMAT_INLINE void countThingsIn(const struct Format in, struct Lump lump, int doom2Rows,
                                 int32_t (*counts)[3]) {
    const uint8_t* b;
    startLump(lump, in.thingSize);
    while ((b = nextRecord()) != NULL) {
        int type = s16(b + in.thingType), flags = b[in.thingFlags];
        int row = type >= 0 && type < 4096 ? rowOfType[type] - 1 : -1;
        if (row >= 0 && (doom2Rows || row < typeCount)) {
            counts[row][0] += flags & 1;
            counts[row][1] += (flags >> 1) & 1;
            counts[row][2] += (flags >> 2) & 1;
        }
    }
}

static void lines(struct Box* box, int pass) {
    if (format.hexen) {
        linesIn(hexenFormat, box, pass);
    } else {
        linesIn(doomFormat, box, pass);
    }
}

static void things(const struct Box* box) {
    if (format.hexen) {
        thingsIn(hexenFormat, box);
    } else {
        thingsIn(doomFormat, box);
    }
}

/* The table of the lump's things after its head; Doom II's rows too for a map of MAPnn. */
static void statistics(struct Lump lump, int doom2Rows) {
    int32_t counts[floorAllRows][3] = {{0}};
    if (format.hexen) {
        countThingsIn(hexenFormat, lump, doom2Rows, counts);
    } else {
        countThingsIn(doomFormat, lump, doom2Rows, counts);
    }
    printf("                    \t1,2\t3\t4\n");
    for (int row = 0; row < typeCount; ++row) {
        printRow(floorRowNames[row], counts[row]);
        if (row == 4 || row == 10 || row == 19 || row == 29) {
            printf("\n");
        }
    }
    for (int row = 0; doom2Rows && row < floorAllRows - typeCount; ++row) {
        printRow(floorRowNames[typeCount + row], counts[typeCount + row]);
    }
    if (doom2Rows) {
        printf("\n");
    }
    fflush(stdout);
    getchar();
}

static int32_t thingCount(struct Lump lump) {
    return lump.size > 0 ? lump.size / format.thingSize : 0;
}

/* The picture of the located lumps: the box, the lines and labels, the things; written to the
   folder, if one is given, under the map's name. */
static void drawMap(const char* name) {
    fflush(stdout);
    struct Box box = {32000, 32000, -32000, -32000};
    lines(&box, 0);
    memset(picture.pixels, 0, (size_t)width * (size_t)height);
    lines(&box, 1);
    things(&box);
    if (pictureFolder != NULL) {
        writePicture(name);
    }
    getchar();
    free(vertices);
    vertices = NULL;
}

/* The buffer and the label stamps are made for the first picture, as the viewer's are. */
static int openPicture(void) {
    return picture.pixels != NULL || floorOpenPicture(&picture, width, height);
}

static void viewMap(int episode, int mission) {
    char name[5] = {'E', (char)('0' + episode), 'M', (char)('0' + mission), 0};
    locate(episode, mission);
    if (!openPicture()) {
        return;
    }
    if (loadVertices()) {
        drawMap(name);
    }
    struct Lump lump = indexThings[episode - 1][mission - 1];
    printf("Stats for Episode: %d, Level: %d. Number of Things: %d\n", episode, mission,
           (int)thingCount(lump));
    statistics(lump, 0);
}

/* THINGS, LINEDEFS, SIDEDEFS, VERTEXES, SEGS, SSECTORS, NODES, SECTORS, REJECT, BLOCKMAP,
   BEHAVIOR, SCRIPTS and GL_ names: the lumps a map's marker owns. */
static int mapLump(const uint8_t* b) {
    static const char* const names[] = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES",
                                        "SEGS",   "SSECTORS", "NODES",    "SECTORS",
                                        "REJECT", "BLOCKMAP", "BEHAVIOR", "SCRIPTS"};
    char name[9] = {0};
    memcpy(name, b + 8, 8);
    for (size_t n = 0; n < sizeof names / sizeof names[0]; ++n) {
        if (strcmp(name, names[n]) == 0) {
            return 1;
        }
    }
    return memcmp(name, "GL_", 3) == 0;
}

/* The marker of the name and its own lumps, listed as --map lists them (SEGS and GL_ lumps
   not), in one walk. */
static int findOwnMap(const char* name) {
    const uint8_t* b;
    char marker[8] = {0};
    size_t length = strlen(name);
    memcpy(marker, name, length < sizeof marker ? length : sizeof marker);
    if (!startDirectory()) {
        return 0;
    }
    while ((b = nextRecord()) != NULL && memcmp(b + 8, marker, 8) != 0) {
    }
    if (b == NULL) {
        return 0;
    }
    printf("Searching for LevelID: %s...Found!\n", name);
    format = doomFormat;
    while ((b = nextRecord()) != NULL && mapLump(b)) {
        char lumpName[9] = {0};
        memcpy(lumpName, b + 8, 8);
        struct Lump lump = {s32(b), s32(b + 4)};
        if (strcmp(lumpName, "SEGS") != 0 && memcmp(lumpName, "GL_", 3) != 0) {
            printf("Found %s,\tStart %ld,\tLength %ld\n", lumpName, (long)lump.pos,
                   (long)lump.size);
        }
        for (int n = 0; n < levelLumpCount; ++n) {
            if (strcmp(lumpName, lumpNames[n]) == 0) {
                lumps[n] = lump;
            }
        }
        if (strcmp(lumpName, "BEHAVIOR") == 0) {
            format = hexenFormat;
        }
    }
    return 1;
}

/* levplot --map NAME for ExMy and MAPnn maps of one digit and two. */
static int showMap(const char* name) {
    uint8_t h[12];
    if (fread(h, 1, 12, wad) != 12) {
        return 1;
    }
    lumpCount = s32(h + 4);
    directoryOffset = s32(h + 8);
    if (!findOwnMap(name)) {
        return 1;
    }
    if (!openPicture()) {
        return 1;
    }
    if (loadVertices()) {
        drawMap(name);
    }
    int32_t things = thingCount(lumps[thingsLump]);
    int doom2 = name[0] == 'M';
    if (doom2) {
        printf("Stats for Map: %d. Number of Things: %d\n", atoi(name + 3), (int)things);
    } else {
        printf("Stats for Episode: %d, Level: %d. Number of Things: %d\n", name[1] - '0',
               name[3] - '0', (int)things);
    }
    statistics(lumps[thingsLump], doom2);
    return 0;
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
    int ownMap = argc >= 4 && strcmp(argv[1], "--map") == 0;
    int fileArg = ownMap ? 3 : 1;
    if (argc < fileArg + 1 || argc > fileArg + 2 || (wad = fopen(argv[fileArg], "rb")) == NULL) {
        fprintf(stderr, "usage: levplot_floor [--map NAME] <file.wad> [picture folder]\n");
        return 1;
    }
    pictureFolder = argc == fileArg + 2 ? argv[fileArg + 1] : NULL;
    fseek(wad, 0, SEEK_END);
    fileLength = ftell(wad);
    rewind(wad);
    for (int row = 0; row < floorAllRows; ++row) {
        rowOfType[floorRowTypes[row] & 4095] = (uint8_t)(row + 1);
    }
    format = doomFormat;
    if (ownMap) {
        int status = showMap(argv[2]);
        fclose(wad);
        return status;
    }
    if (indexMaps() == 0) {
        return 1;
    }
    menu(argv[1]);
    fclose(wad);
    return 0;
}
