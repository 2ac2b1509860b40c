#ifndef TEXTMAP_FLOOR_SCAN_H
#define TEXTMAP_FLOOR_SCAN_H
/* The least work a TEXTMAP read must do, plain C: the lump in one read, one scan through a table
   of byte classes with tokens left in place, keys matched by length and bytes, and the vertices,
   lines and things kept as the viewer keeps them. Well-formed text only: a fault ends the scan. */

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

enum { scanSpace = 1, scanEnds = 2 };
enum { tokenEnd, tokenName, tokenNumber, tokenString, tokenSymbol, tokenWord };
enum { blockOther, blockVertex, blockLinedef, blockThing };
enum { textRecordLimit = 32767, textSkills = 5 };
enum { classSkill12 = 1, classSkill3 = 2, classSkill4 = 4 };

struct TextVertexF {
    double x, y;
};
struct TextLineF {
    uint32_t start, end;
    uint16_t flags;
    int16_t special;
};
struct TextThingF {
    double x, y;
    int32_t type;
    uint8_t classes, single, plotted;
};

struct TextScan {
    const uint8_t *at, *end;
    int kind;
    const uint8_t* text;
    size_t length;
    struct TextVertexF* vertices;
    struct TextLineF* lines;
    struct TextThingF* things;
    int32_t vertexCount, lineCount, thingCount;
};

static uint8_t scanClass[256];

static void scanTable(void) {
    const char* ends = " \t\n\r\f\v{}=;\"'()";
    for (const char* c = ends; *c; ++c) {
        scanClass[(uint8_t)*c] = scanEnds;
    }
    const char* spaces = " \t\n\r\f\v";
    for (const char* c = spaces; *c; ++c) {
        scanClass[(uint8_t)*c] |= scanSpace;
    }
}

static void scanNext(struct TextScan* s) {
    for (;;) {
        while (s->at < s->end && (scanClass[*s->at] & scanSpace)) {
            ++s->at;
        }
        if (s->at == s->end) {
            s->kind = tokenEnd;
            return;
        }
        uint8_t c = *s->at;
        if (c == '/' && s->at + 1 < s->end && (s->at[1] == '/' || s->at[1] == '*')) {
            if (s->at[1] == '/') {
                const uint8_t* e = memchr(s->at, '\n', (size_t)(s->end - s->at));
                s->at = e ? e : s->end;
            } else {
                for (s->at += 2; s->at + 1 < s->end && !(s->at[0] == '*' && s->at[1] == '/');) {
                    ++s->at;
                }
                s->at += 2;
            }
            continue;
        }
        s->text = s->at;
        if (c == '"') {
            for (++s->at; s->at < s->end && *s->at != '"'; s->at += *s->at == '\\' ? 2 : 1) {
            }
            s->length = (size_t)(s->at - s->text);
            ++s->at;
            s->kind = tokenString;
            return;
        }
        if (c == '{' || c == '}' || c == '=' || c == ';') {
            ++s->at;
            s->length = 1;
            s->kind = tokenSymbol;
            return;
        }
        for (++s->at; s->at < s->end && !(scanClass[*s->at] & scanEnds); ++s->at) {
        }
        s->length = (size_t)(s->at - s->text);
        s->kind = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' ? tokenNumber : tokenName;
        return;
    }
}

/* Decimal digits with a point; what editors write. */
static double scanNumber(const struct TextScan* s) {
    const uint8_t *p = s->text, *e = s->text + s->length;
    int negative = *p == '-';
    p += *p == '-' || *p == '+';
    double value = 0, scale = 1;
    for (; p < e && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
    }
    if (p < e && *p == '.') {
        for (++p; p < e && *p >= '0' && *p <= '9'; ++p) {
            value = value * 10 + (*p - '0');
            scale *= 10;
        }
    }
    value /= scale;
    return negative ? -value : value;
}

static int scanIs(const struct TextScan* s, const char* word) {
    size_t n = strlen(word);
    return s->length == n && memcmp(s->text, word, n) == 0;
}

static int scanTrue(const struct TextScan* s) {
    return s->length == 4 && memcmp(s->text, "true", 4) == 0;
}

static const char* const scanFlagKeys[8] = {"blocking",   "blockmonsters", "twosided",
                                            "dontpegtop", "dontpegbottom", "secret",
                                            "blocksound", "dontdraw"};

/* key = value; inside a block, the scan on the key. */
static void scanKey(struct TextScan* s, int block, struct TextVertexF* v, struct TextLineF* l,
                    struct TextThingF* t, int* skills) {
    const uint8_t* key = s->text;
    size_t keyLength = s->length;
    scanNext(s); /* = */
    scanNext(s);
    struct TextScan k = *s;
    k.text = key;
    k.length = keyLength;
    if (block == blockVertex) {
        if (scanIs(&k, "x")) {
            v->x = scanNumber(s);
        } else if (scanIs(&k, "y")) {
            v->y = scanNumber(s);
        }
    } else if (block == blockLinedef) {
        if (scanIs(&k, "v1")) {
            l->start = (uint32_t)scanNumber(s);
        } else if (scanIs(&k, "v2")) {
            l->end = (uint32_t)scanNumber(s);
        } else if (scanIs(&k, "special")) {
            l->special = (int16_t)scanNumber(s);
        } else {
            for (int bit = 0; bit < 8; ++bit) {
                if (scanIs(&k, scanFlagKeys[bit]) && scanTrue(s)) {
                    l->flags |= (uint16_t)(1u << bit);
                }
            }
        }
    } else if (block == blockThing) {
        if (scanIs(&k, "x")) {
            t->x = scanNumber(s);
        } else if (scanIs(&k, "y")) {
            t->y = scanNumber(s);
        } else if (scanIs(&k, "type")) {
            t->type = (int32_t)scanNumber(s);
        } else if (scanIs(&k, "single")) {
            t->single = (uint8_t)scanTrue(s);
        } else if (keyLength == 6 && memcmp(key, "skill", 5) == 0 && key[5] >= '1' && key[5] <= '5') {
            skills[key[5] - '1'] = scanTrue(s);
        }
    }
    scanNext(s); /* ; */
}

static void scanBlock(struct TextScan* s, int block) {
    struct TextVertexF v = {0, 0};
    struct TextLineF l = {UINT32_MAX, UINT32_MAX, 0, 0};
    struct TextThingF t = {0, 0, 0, 0, 0, 0};
    int skills[textSkills] = {0};
    for (scanNext(s); s->kind == tokenName; scanNext(s)) {
        scanKey(s, block, &v, &l, &t, skills);
    }
    if (block == blockVertex && s->vertexCount < textRecordLimit) {
        s->vertices[s->vertexCount++] = v;
    } else if (block == blockLinedef && s->lineCount < textRecordLimit) {
        s->lines[s->lineCount++] = l;
    } else if (block == blockThing && s->thingCount < textRecordLimit) {
        t.classes = (uint8_t)((skills[0] || skills[1] ? classSkill12 : 0) |
                              (skills[2] ? classSkill3 : 0) |
                              (skills[3] || skills[4] ? classSkill4 : 0));
        t.plotted = (uint8_t)(t.single && skills[3]);
        s->things[s->thingCount++] = t;
    }
}

/* The whole text's records into s's arrays, allocated here. */
static void scanTextmap(struct TextScan* s, const uint8_t* text, size_t length) {
    s->at = text;
    s->end = text + length;
    s->vertices = malloc(textRecordLimit * sizeof *s->vertices);
    s->lines = malloc(textRecordLimit * sizeof *s->lines);
    s->things = malloc(textRecordLimit * sizeof *s->things);
    s->vertexCount = s->lineCount = s->thingCount = 0;
    scanTable();
    for (scanNext(s); s->kind == tokenName; scanNext(s)) {
        int block = scanIs(s, "vertex")    ? blockVertex
                    : scanIs(s, "linedef") ? blockLinedef
                    : scanIs(s, "thing")   ? blockThing
                                           : blockOther;
        scanNext(s);
        if (s->kind == tokenSymbol && *s->text == '{') {
            scanBlock(s, block);
        } else {
            scanNext(s); /* the value */
            scanNext(s); /* ; */
        }
    }
}

#endif
