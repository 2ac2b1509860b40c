#include "textmap_reader.h"

#include "textmap_scanner.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <strings.h>

namespace {

enum class BlockKind { vertex, linedef, thing, sector, other };

// One block's keys as read so far; what it lacks keeps these defaults.
struct BlockFields {
    TextVertex vertex{0, 0};
    MapLineDef line{UINT32_MAX, UINT32_MAX, 0, 0}; // no vertex numbers: a line to skip
    RealMapThing thing{0, 0, 0, 0, false, false};
    bool skills[5] = {};
    TextSector sector{0};
};

struct Parser {
    TextmapScanner scanner;
    TextMap& text;
    TextmapParts parts;
    Token token;
};

bool fail(Parser& p, int32_t line, const char* format, const char* name = "") {
    p.text.error.line = line;
    std::snprintf(p.text.error.what, sizeof p.text.error.what, format, name);
    return false;
}

bool advance(Parser& p) {
    const char* what = "";
    if (!nextToken(p.scanner, p.token, what)) {
        return fail(p, p.token.line, "%s", what);
    }
    return true;
}

bool isSymbol(const Token& token, char symbol) {
    return token.kind == TokenKind::symbol && token.text[0] == symbol;
}

bool named(const char* key, const char* name) {
    return strcasecmp(key, name) == 0;
}

// Every block's values are checked whatever parts are kept, so a text that fails in one reading
// fails, at the same place, in every reading.
BlockKind blockKind(const char* name) {
    if (named(name, "thing")) {
        return BlockKind::thing;
    }
    if (named(name, "vertex")) {
        return BlockKind::vertex;
    }
    if (named(name, "sector")) {
        return BlockKind::sector;
    }
    return named(name, "linedef") ? BlockKind::linedef : BlockKind::other;
}

double unitsInRange(double units) {
    return std::clamp(units, -32768.0, 32767.0);
}

template <typename Whole> Whole wholeInRange(int64_t value) {
    return static_cast<Whole>(std::clamp<int64_t>(value, std::numeric_limits<Whole>::min(),
                                                  std::numeric_limits<Whole>::max()));
}

// The value's kind as a key wants it: a number, a whole number or a boolean.
bool isNumber(const Token& v) {
    return v.kind == TokenKind::integer || v.kind == TokenKind::real;
}

bool isBoolean(const Token& v, bool& value) {
    value = v.kind == TokenKind::name && named(v.text, "true");
    return v.kind == TokenKind::name && (value || named(v.text, "false"));
}

int flagBit(const char* key) {
    for (int bit = 0; bit < 8; ++bit) {
        if (named(key, textLineFlagKeys[bit])) {
            return bit;
        }
    }
    return -1;
}

int skillNumber(const char* key) {
    bool skill = strncasecmp(key, "skill", 5) == 0 && key[5] >= '1' && key[5] <= '5' && !key[6];
    return skill ? key[5] - '0' : 0;
}

// Which kind a key of the block wants; 'n' number, 'w' whole number, 'b' boolean, 0 any.
char wantedKind(BlockKind kind, const char* key) {
    bool position = named(key, "x") || named(key, "y");
    switch (kind) {
    case BlockKind::vertex:
        return position ? 'n' : 0;
    case BlockKind::linedef:
        if (named(key, "v1") || named(key, "v2") || named(key, "special")) {
            return 'w';
        }
        return flagBit(key) >= 0 ? 'b' : 0;
    case BlockKind::thing:
        if (position) {
            return 'n';
        }
        if (named(key, "type")) {
            return 'w';
        }
        return skillNumber(key) > 0 || named(key, "single") ? 'b' : 0;
    case BlockKind::sector:
        return named(key, "special") ? 'w' : 0;
    case BlockKind::other:
        break;
    }
    return 0;
}

bool checkKind(Parser& p, char wanted, const char* key, const Token& v) {
    bool flag = false;
    if (wanted == 'n' && !isNumber(v)) {
        return fail(p, v.line, "%s is not a number", key);
    }
    if (wanted == 'w' && v.kind != TokenKind::integer) {
        return fail(p, v.line, "%s is not a whole number", key);
    }
    if (wanted == 'b' && !isBoolean(v, flag)) {
        return fail(p, v.line, "%s is not true or false", key);
    }
    return true;
}

void storeLineKey(MapLineDef& line, const char* key, const Token& v) {
    bool on = false;
    if (named(key, "v1") || named(key, "v2")) {
        // A negative number names no vertex.
        uint32_t vertex = v.integer < 0 ? UINT32_MAX : wholeInRange<uint32_t>(v.integer);
        (named(key, "v1") ? line.startVertex : line.endVertex) = vertex;
    } else if (named(key, "special")) {
        line.special = wholeInRange<int16_t>(v.integer);
    } else if (int bit = flagBit(key); bit >= 0 && isBoolean(v, on)) {
        uint16_t mask = static_cast<uint16_t>(1u << bit);
        line.flags = static_cast<uint16_t>(on ? line.flags | mask : line.flags & ~mask);
    }
}

void storeThingKey(BlockFields& f, const char* key, const Token& v) {
    bool on = false;
    if (named(key, "x") || named(key, "y")) {
        (named(key, "x") ? f.thing.x : f.thing.y) = unitsInRange(v.real);
    } else if (named(key, "type")) {
        f.thing.type = wholeInRange<int32_t>(v.integer);
    } else if (int skill = skillNumber(key); skill > 0 && isBoolean(v, on)) {
        f.skills[skill - 1] = on;
    } else if (named(key, "single") && isBoolean(v, on)) {
        f.thing.singlePlayer = on;
    }
}

void storeKey(BlockKind kind, BlockFields& f, const char* key, const Token& v) {
    bool position = named(key, "x") || named(key, "y");
    if (kind == BlockKind::vertex && position) {
        (named(key, "x") ? f.vertex.x : f.vertex.y) = unitsInRange(v.real);
    } else if (kind == BlockKind::linedef) {
        storeLineKey(f.line, key, v);
    } else if (kind == BlockKind::thing) {
        storeThingKey(f, key, v);
    } else if (kind == BlockKind::sector && named(key, "special")) {
        f.sector.special = wholeInRange<int32_t>(v.integer);
    }
}

// key = value ; with the key's name in key and the parser on the "=".
bool readAssignment(Parser& p, const char (&key)[tokenTextLimit + 1], Token& value) {
    if (!advance(p)) {
        return false;
    }
    value = p.token;
    if (value.kind == TokenKind::end || value.kind == TokenKind::symbol) {
        return fail(p, value.line, "%s has no value", key);
    }
    if (!advance(p)) {
        return false;
    }
    if (!isSymbol(p.token, ';')) {
        return fail(p, p.token.line, "no ; after the value of %s", key);
    }
    return true;
}

void finishBlock(Parser& p, BlockKind kind, BlockFields& f) {
    TextMap& text = p.text;
    if (p.parts != TextmapParts::all && kind != BlockKind::thing) {
        return;
    }
    if (kind == BlockKind::vertex && text.vertices.size() < size_t{maxTextRecords}) {
        text.vertices.push_back(f.vertex);
    } else if (kind == BlockKind::linedef && text.lines.size() < size_t{maxTextRecords}) {
        text.lines.push_back(f.line);
    } else if (kind == BlockKind::thing && text.things.size() < size_t{maxTextRecords}) {
        uint8_t classes = static_cast<uint8_t>((f.skills[0] || f.skills[1] ? skillClass12 : 0) |
                                               (f.skills[2] ? skillClass3 : 0) |
                                               (f.skills[3] || f.skills[4] ? skillClass4 : 0));
        f.thing.skillClasses = classes;
        f.thing.plotted = f.thing.singlePlayer && f.skills[3];
        text.things.push_back(f.thing);
    } else if (kind == BlockKind::sector && text.sectors.size() < size_t{maxTextRecords}) {
        text.sectors.push_back(f.sector);
    }
}

// The block's assignments up to its "}", with the parser on its "{".
bool readBlock(Parser& p, const char* blockName, int32_t openLine) {
    BlockKind kind = blockKind(blockName);
    BlockFields fields;
    for (;;) {
        if (!advance(p)) {
            return false;
        }
        if (isSymbol(p.token, '}')) {
            finishBlock(p, kind, fields);
            return true;
        }
        if (p.token.kind == TokenKind::end) {
            return fail(p, openLine, "the %s block is not closed", blockName);
        }
        if (p.token.kind != TokenKind::name) {
            return fail(p, p.token.line, "%s where a key belongs", p.token.text);
        }
        char key[tokenTextLimit + 1];
        std::memcpy(key, p.token.text, sizeof key);
        int32_t keyLine = p.token.line;
        if (!advance(p)) {
            return false;
        }
        if (isSymbol(p.token, '{')) {
            return fail(p, openLine, "the %s block is not closed", blockName);
        }
        if (!isSymbol(p.token, '=')) {
            return fail(p, keyLine, "no = after %s", key);
        }
        Token value;
        if (!readAssignment(p, key, value) || !checkKind(p, wantedKind(kind, key), key, value)) {
            return false;
        }
        storeKey(kind, fields, key, value);
    }
}

// A top-level name: "namespace = ...;", another assignment, or a block.
bool readTopLevel(Parser& p) {
    char name[tokenTextLimit + 1];
    std::memcpy(name, p.token.text, sizeof name);
    int32_t line = p.token.line;
    if (!advance(p)) {
        return false;
    }
    if (isSymbol(p.token, '{')) {
        return readBlock(p, name, line);
    }
    if (!isSymbol(p.token, '=')) {
        return fail(p, line, "no = or { after %s", name);
    }
    Token value;
    if (!readAssignment(p, name, value)) {
        return false;
    }
    if (named(name, "namespace")) {
        if (value.kind != TokenKind::string) {
            return fail(p, value.line, "%s is not a string", name);
        }
        // Cut to fit: every namespace the drawing knows is far shorter than the field.
        size_t length = std::min(std::strlen(value.text), sizeof p.text.nameSpace - 1);
        std::memcpy(p.text.nameSpace, value.text, length);
        p.text.nameSpace[length] = '\0';
    }
    return true;
}

} // namespace

bool readTextmap(WadFile& wad, LumpLocation lump, TextmapParts parts, TextMap& text) {
    text = TextMap{};
    Parser p{TextmapScanner{}, text, parts, Token{}};
    startScanner(p.scanner, wad, lump);
    for (;;) {
        if (!advance(p)) {
            return false;
        }
        if (p.token.kind == TokenKind::end) {
            return true;
        }
        if (p.token.kind != TokenKind::name) {
            return fail(p, p.token.line, "%s where a name belongs", p.token.text);
        }
        if (!readTopLevel(p)) {
            return false;
        }
    }
}
