#include "textmap_reader.h"

#include "textmap_scanner.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

namespace {

enum class BlockKind : uint8_t { top, vertex, linedef, thing, sector, other };

// What a key's value must be.
enum class ValueKind : uint8_t {
    number,      // an integer or a real
    wholeNumber, // an integer
    boolean,     // the name true or false
    string,      // "..."
};

// Where a key's value goes.
enum class Field : uint8_t {
    nameSpace,
    vertexX,
    vertexY,
    lineStart,
    lineEnd,
    lineSpecial,
    lineFlag, // the flag bit of the rule's index
    thingX,
    thingY,
    thingType,
    thingSkill, // the skill of the rule's index, from 0
    thingSingle,
    sectorSpecial,
};

struct KeyRule {
    BlockKind block;
    const char* key; // lower case; keys are matched without regard to case
    size_t length;
    ValueKind kind;
    Field field;
    uint8_t index;
};

constexpr KeyRule keyRule(BlockKind block, const char* key, ValueKind kind, Field field,
                          uint8_t index = 0) {
    return {block, key, std::char_traits<char>::length(key), kind, field, index};
}

using B = BlockKind;
using V = ValueKind;
using F = Field;
// Every key the reader takes; a key of no row is read over, whatever its value.
constexpr KeyRule keyRules[] = {
    keyRule(B::top, "namespace", V::string, F::nameSpace),
    keyRule(B::vertex, "x", V::number, F::vertexX),
    keyRule(B::vertex, "y", V::number, F::vertexY),
    keyRule(B::linedef, "v1", V::wholeNumber, F::lineStart),
    keyRule(B::linedef, "v2", V::wholeNumber, F::lineEnd),
    keyRule(B::linedef, "special", V::wholeNumber, F::lineSpecial),
    // MapLineDef::flags' bits 0 to 7.
    keyRule(B::linedef, "blocking", V::boolean, F::lineFlag, 0),
    keyRule(B::linedef, "blockmonsters", V::boolean, F::lineFlag, 1),
    keyRule(B::linedef, "twosided", V::boolean, F::lineFlag, 2),
    keyRule(B::linedef, "dontpegtop", V::boolean, F::lineFlag, 3),
    keyRule(B::linedef, "dontpegbottom", V::boolean, F::lineFlag, 4),
    keyRule(B::linedef, "secret", V::boolean, F::lineFlag, 5),
    keyRule(B::linedef, "blocksound", V::boolean, F::lineFlag, 6),
    keyRule(B::linedef, "dontdraw", V::boolean, F::lineFlag, 7),
    keyRule(B::thing, "x", V::number, F::thingX),
    keyRule(B::thing, "y", V::number, F::thingY),
    keyRule(B::thing, "type", V::wholeNumber, F::thingType),
    keyRule(B::thing, "skill1", V::boolean, F::thingSkill, 0),
    keyRule(B::thing, "skill2", V::boolean, F::thingSkill, 1),
    keyRule(B::thing, "skill3", V::boolean, F::thingSkill, 2),
    keyRule(B::thing, "skill4", V::boolean, F::thingSkill, 3),
    keyRule(B::thing, "skill5", V::boolean, F::thingSkill, 4),
    keyRule(B::thing, "single", V::boolean, F::thingSingle),
    keyRule(B::sector, "special", V::wholeNumber, F::sectorSpecial),
};

constexpr int skillCount = 5;
constexpr int hardSkill = 3; // skill4: the skill the picture shows things of
// The statistics' column of each skill, skill1 to skill5.
constexpr uint8_t classOfSkill[skillCount] = {skillClass12, skillClass12, skillClass3, skillClass4,
                                              skillClass4};
constexpr uint32_t noVertex = UINT32_MAX;

// One block's keys as read so far; what it lacks keeps these defaults.
struct BlockFields {
    TextVertex vertex{0, 0};
    MapLineDef line{noVertex, noVertex, 0, 0}; // no vertex numbers: a line to skip
    RealMapThing thing{0, 0, 0, 0, false, false};
    bool skills[skillCount] = {};
    TextSector sector{0};
};

struct Parser {
    TextmapScanner scanner;
    TextMap& text;
    TextmapParts parts;
};

bool fail(Parser& p, int64_t line, const char* format, const char* name = "") {
    p.text.error.line = line;
    std::snprintf(p.text.error.what, sizeof p.text.error.what, format, name);
    return false;
}

// The next token; a fault for a comment or string left open, or for a NUL byte where role belongs.
bool advance(Parser& p, Token& token, const char* role) {
    const char* what = "";
    if (!nextToken(p.scanner, token, what)) {
        return fail(p, token.line, "%s", what);
    }
    if (token.kind == TokenKind::nulByte) {
        return fail(p, token.line, "a NUL byte where %s belongs", role);
    }
    return true;
}

bool isSymbol(const Token& token, char symbol) {
    return token.kind == TokenKind::symbol && token.text[0] == symbol;
}

// A name's character in lower case: of [A-Za-z0-9_], only the capitals lack the 0x20 bit, and
// the '_' it turns into 0x7F is in no key.
constexpr char folded(char c) {
    constexpr char lowerCaseBit = 0x20;
    return static_cast<char>(c | lowerCaseBit);
}

// The name as written against a lower-case word, without regard to case.
bool named(const char* name, size_t nameLength, const char* lower, size_t length) {
    if (nameLength != length) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        if (folded(name[i]) != lower[i]) {
            return false;
        }
    }
    return true;
}

template <size_t size> bool named(const char* name, size_t nameLength, const char (&lower)[size]) {
    return named(name, nameLength, lower, size - 1);
}

template <size_t size> bool named(const Token& name, const char (&lower)[size]) {
    return named(name.text, name.length, lower, size - 1);
}

BlockKind blockKind(const Token& name) {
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

// The rules by a hash of their length and folded first and last characters, one table per
// block kind, collisions in the next free slot: a key costs one hash and mostly one compare.
constexpr size_t keySlotCount = 64; // a power of two, several times the rules of any block
constexpr size_t blockKindCount = static_cast<size_t>(BlockKind::other) + 1;
constexpr int8_t noRule = -1;

constexpr size_t keySlot(size_t length, char first, char last) {
    return (length * 7 + static_cast<unsigned char>(first) * 3 + static_cast<unsigned char>(last)) &
           (keySlotCount - 1);
}

struct KeySlots {
    int8_t rule[blockKindCount][keySlotCount];
};

constexpr KeySlots keySlots() {
    KeySlots slots{};
    for (auto& block : slots.rule) {
        for (int8_t& rule : block) {
            rule = noRule;
        }
    }
    for (size_t i = 0; i < std::size(keyRules); ++i) {
        const KeyRule& r = keyRules[i];
        size_t slot = keySlot(r.length, r.key[0], r.key[r.length - 1]);
        int8_t* block = slots.rule[static_cast<size_t>(r.block)];
        while (block[slot] != noRule) {
            slot = (slot + 1) & (keySlotCount - 1);
        }
        block[slot] = static_cast<int8_t>(i);
    }
    return slots;
}

constexpr KeySlots keySlotTable = keySlots();

const KeyRule* findKey(BlockKind block, const char* key, size_t length) {
    if (length == 0 || length > tokenTextLimit) {
        return nullptr; // longer than any rule's key
    }
    const int8_t* rules = keySlotTable.rule[static_cast<size_t>(block)];
    size_t slot = keySlot(length, folded(key[0]), folded(key[length - 1]));
    for (int8_t r; (r = rules[slot]) != noRule; slot = (slot + 1) & (keySlotCount - 1)) {
        const KeyRule& rule = keyRules[static_cast<size_t>(r)];
        if (named(key, length, rule.key, rule.length)) {
            return &rule;
        }
    }
    return nullptr;
}

double unitsInRange(double units) {
    return std::clamp(units, double{std::numeric_limits<int16_t>::min()},
                      double{std::numeric_limits<int16_t>::max()});
}

template <typename Whole> Whole wholeInRange(int64_t value) {
    return static_cast<Whole>(std::clamp<int64_t>(value, std::numeric_limits<Whole>::min(),
                                                  std::numeric_limits<Whole>::max()));
}

// Whether a value of the kind, a name's bytes given, is what the key's rule wants; on, the value
// of a boolean.
bool valueSuits(const KeyRule& rule, TokenKind kind, const char* name, size_t length, bool& on) {
    switch (rule.kind) {
    case ValueKind::number:
        return kind == TokenKind::integer || kind == TokenKind::real;
    case ValueKind::wholeNumber:
        return kind == TokenKind::integer;
    case ValueKind::boolean:
        on = kind == TokenKind::name && named(name, length, "true");
        return kind == TokenKind::name && (on || named(name, length, "false"));
    case ValueKind::string:
        return kind == TokenKind::string;
    }
    return true;
}

// The fault of a value that does not suit its key, by the rule's value kind.
constexpr const char* unsuitedValue[] = {"%s is not a number", "%s is not a whole number",
                                         "%s is not true or false", "%s is not a string"};

bool checkKind(Parser& p, const KeyRule& rule, const Token& key, const Token& v, bool& on) {
    return valueSuits(rule, v.kind, v.text, v.length, on) ||
           fail(p, v.line, unsuitedValue[static_cast<size_t>(rule.kind)], key.text);
}

void keepNameSpace(TextMap& text, const Token& v) {
    // Cut to fit: every namespace the drawing knows is far shorter than the field.
    size_t length = std::min(std::strlen(v.text), sizeof text.nameSpace - 1);
    std::memcpy(text.nameSpace, v.text, length);
    text.nameSpace[length] = '\0';
}

// A negative number names no vertex.
uint32_t vertexNumber(int64_t value) {
    return value < 0 ? noVertex : wholeInRange<uint32_t>(value);
}

void store(const KeyRule& rule, BlockFields& f, const Token& v, bool on, TextMap& text) {
    uint16_t mask = static_cast<uint16_t>(1u << rule.index);
    switch (rule.field) {
    case Field::nameSpace:
        keepNameSpace(text, v);
        break;
    case Field::vertexX:
        f.vertex.x = unitsInRange(v.real);
        break;
    case Field::vertexY:
        f.vertex.y = unitsInRange(v.real);
        break;
    case Field::lineStart:
        f.line.startVertex = vertexNumber(v.integer);
        break;
    case Field::lineEnd:
        f.line.endVertex = vertexNumber(v.integer);
        break;
    case Field::lineSpecial:
        f.line.special = wholeInRange<int16_t>(v.integer);
        break;
    case Field::lineFlag:
        f.line.flags = static_cast<uint16_t>(on ? f.line.flags | mask : f.line.flags & ~mask);
        break;
    case Field::thingX:
        f.thing.x = unitsInRange(v.real);
        break;
    case Field::thingY:
        f.thing.y = unitsInRange(v.real);
        break;
    case Field::thingType:
        f.thing.type = wholeInRange<int32_t>(v.integer);
        break;
    case Field::thingSkill:
        f.skills[rule.index] = on;
        break;
    case Field::thingSingle:
        f.thing.singlePlayer = on;
        break;
    case Field::sectorSpecial:
        f.sector.special = wholeInRange<int32_t>(v.integer);
        break;
    }
}

// "= value ;" after the key, with the "=" read: the value checked and stored by the key's rule.
bool readAssignment(Parser& p, BlockKind block, const Token& key, BlockFields& fields) {
    Token value;
    if (!advance(p, value, "a value")) {
        return false;
    }
    if (value.kind == TokenKind::end || value.kind == TokenKind::symbol) {
        return fail(p, value.line, "%s has no value", key.text);
    }
    if (Token after; !takeSymbol(p.scanner, ';')) {
        if (!advance(p, after, ";")) {
            return false;
        }
        if (!isSymbol(after, ';')) {
            return fail(p, after.line, "no ; after the value of %s", key.text);
        }
    }
    const KeyRule* rule = findKey(block, key.text, key.length);
    bool on = false;
    if (rule != nullptr && !checkKind(p, *rule, key, value, on)) {
        return false;
    }
    if (rule != nullptr) {
        store(*rule, fields, value, on, p.text);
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
        uint8_t classes = 0;
        for (int skill = 0; skill < skillCount; ++skill) {
            classes = static_cast<uint8_t>(classes | (f.skills[skill] ? classOfSkill[skill] : 0));
        }
        f.thing.skillClasses = classes;
        f.thing.plotted = f.thing.singlePlayer && f.skills[hardSkill];
        text.things.push_back(f.thing);
    } else if (kind == BlockKind::sector && text.sectors.size() < size_t{maxTextRecords}) {
        text.sectors.push_back(f.sector);
    }
}

// The assignment at hand, when the scanner's quick path reads it and its value suits its key;
// false with nothing taken, for the token by token reading to take or to fault.
bool takeQuickAssignment(Parser& p, BlockKind block, BlockFields& fields) {
    QuickAssignment a;
    if (!peekAssignment(p.scanner, a)) {
        return false;
    }
    const KeyRule* rule = findKey(block, reinterpret_cast<const char*>(a.key), a.keyLength);
    bool on = false;
    if (rule != nullptr) {
        // A string is kept only at the top, which has its token by token reading.
        if (rule->kind == ValueKind::string ||
            !valueSuits(*rule, a.kind, reinterpret_cast<const char*>(a.value), a.valueLength, on)) {
            return false;
        }
        Token value;
        value.integer = a.integer;
        value.real = a.real;
        store(*rule, fields, value, on, p.text);
    }
    takeAssignment(p.scanner, a);
    return true;
}

// The block's assignments up to its "}", after its "{". Every block's values are checked
// whatever parts are kept, so a text that fails in one reading fails, at the same place, in
// every reading.
bool readBlock(Parser& p, const Token& name) {
    BlockKind kind = blockKind(name);
    BlockFields fields;
    for (;;) {
        Token key;
        if (takeSymbol(p.scanner, '}')) {
            finishBlock(p, kind, fields);
            return true;
        }
        if (takeQuickAssignment(p, kind, fields)) {
            continue;
        }
        if (!advance(p, key, "a key")) {
            return false;
        }
        if (isSymbol(key, '}')) {
            finishBlock(p, kind, fields);
            return true;
        }
        if (key.kind == TokenKind::end) {
            return fail(p, name.line, "the %s block is not closed", name.text);
        }
        if (key.kind != TokenKind::name) {
            return fail(p, key.line, "%s where a key belongs", key.text);
        }
        if (Token mark; !takeSymbol(p.scanner, '=')) {
            if (!advance(p, mark, "=")) {
                return false;
            }
            if (isSymbol(mark, '{')) {
                return fail(p, name.line, "the %s block is not closed", name.text);
            }
            if (!isSymbol(mark, '=')) {
                return fail(p, key.line, "no = after %s", key.text);
            }
        }
        if (!readAssignment(p, kind, key, fields)) {
            return false;
        }
    }
}

// After a top-level name: "= value;" or a block.
bool readTopLevel(Parser& p, const Token& name) {
    Token mark;
    if (!advance(p, mark, "= or {")) {
        return false;
    }
    if (isSymbol(mark, '{')) {
        return readBlock(p, name);
    }
    if (!isSymbol(mark, '=')) {
        return fail(p, name.line, "no = or { after %s", name.text);
    }
    BlockFields unused;
    return readAssignment(p, BlockKind::top, name, unused);
}

} // namespace

bool readTextmap(WadFile& wad, LumpLocation lump, TextmapParts parts, TextMap& text) {
    text = TextMap{};
    Parser p{TextmapScanner{}, text, parts};
    startScanner(p.scanner, wad, lump);
    for (;;) {
        Token name;
        if (!advance(p, name, "a name")) {
            return false;
        }
        if (name.kind == TokenKind::end) {
            return true;
        }
        if (name.kind != TokenKind::name) {
            return fail(p, name.line, "%s where a name belongs", name.text);
        }
        if (!readTopLevel(p, name)) {
            return false;
        }
    }
}
