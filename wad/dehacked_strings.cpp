// The [STRINGS] section of a DEHACKED lump in Boom's extended form: lines "KEY = value" up to the
// next [SECTION] line, # comments, a value continued on the next line after a final backslash
// (that line's indent left out), \n a line break. HUSTR_ExMy names map ExMy and HUSTR_n MAPnn.
#include "title_sources.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <strings.h>

namespace {

constexpr int noChar = -1;
constexpr int hustrMapLimit = 99;

struct ByteStream {
    RecordReader reader;
    const uint8_t* at = nullptr;
    const uint8_t* end = nullptr;
};

int peekByte(ByteStream& s) {
    if (s.at == s.end) {
        size_t length = 0;
        s.at = nextBlock(s.reader, length);
        s.end = s.at + length;
        if (length == 0) {
            return noChar;
        }
    }
    return *s.at;
}

int takeByte(ByteStream& s) {
    int c = peekByte(s);
    if (c != noChar) {
        ++s.at;
    }
    return c;
}

bool isSpace(int c) {
    return c == ' ' || c == '\t' || c == '\r';
}

void skipSpaces(ByteStream& s) {
    while (isSpace(peekByte(s))) {
        ++s.at;
    }
}

// Text of at most mapTitleLimit bytes; cut when more came.
struct Bounded {
    std::string text;
    bool cut = false;
    void add(int c) {
        if (text.size() < mapTitleLimit) {
            text.push_back(static_cast<char>(c));
        } else {
            cut = true;
        }
    }
};

void trimEnd(std::string& text) {
    while (!text.empty() && isSpace(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
}

// The rest of the line, and of each line it continues onto; the line end is read.
Bounded readValue(ByteStream& s) {
    Bounded value;
    for (int c = takeByte(s); c != noChar && c != '\n'; c = takeByte(s)) {
        if (c == '\\' && peekByte(s) == 'n') {
            ++s.at;
            value.add('\n');
            continue;
        }
        if (c == '\\') {
            skipSpaces(s);
            if (peekByte(s) == '\n') {
                ++s.at;
                skipSpaces(s); // the continued line's indent
                continue;
            }
        }
        value.add(c);
    }
    trimEnd(value.text);
    return value;
}

void skipLine(ByteStream& s) {
    for (int c = takeByte(s); c != noChar && c != '\n'; c = takeByte(s)) {
    }
}

// The map a HUSTR_ key names: HUSTR_ExMy is ExMy, HUSTR_n (no leading zero) MAPnn.
std::string hustrMap(const std::string& key) {
    const char* rest = key.c_str() + std::strlen("HUSTR_");
    if (strncasecmp(key.c_str(), "HUSTR_", 6) != 0) {
        return {};
    }
    int number = 0;
    if (rest[0] >= '1' && rest[0] <= '9' && std::sscanf(rest, "%d", &number) == 1 &&
        number <= hustrMapLimit && std::strspn(rest, "0123456789") == std::strlen(rest)) {
        char name[16];
        std::snprintf(name, sizeof name, "MAP%02d", number);
        return name;
    }
    return rest;
}

void assign(TitleTable& table, std::string key, const Bounded& value) {
    trimEnd(key);
    if (value.cut || key.empty()) {
        return;
    }
    if (WantedString* wanted = wantedStringOf(table, key.c_str())) {
        setTitleText(wanted->dehacked, value.text.data(), value.text.size());
    }
    std::string map = hustrMap(key);
    TitleSlot* slot = map.empty() ? nullptr : titleSlotOf(table, map.c_str());
    if (slot != nullptr && !value.text.empty()) {
        setTitleText(slot->hustr, value.text.data(), value.text.size());
    }
}

// A "[NAME]" line: whether it opens the strings section.
bool readSection(ByteStream& s) {
    Bounded name;
    for (int c = takeByte(s); c != noChar && c != '\n' && c != ']'; c = takeByte(s)) {
        name.add(c);
    }
    skipLine(s);
    return !name.cut && strcasecmp(name.text.c_str(), "STRINGS") == 0;
}

} // namespace

void readDehackedStrings(WadFile& wad, LumpLocation lump, TitleTable& table) {
    ByteStream s;
    startBytes(s.reader, wad, lump, std::numeric_limits<int64_t>::max());
    bool strings = false;
    while (peekByte(s) != noChar) {
        skipSpaces(s);
        int c = peekByte(s);
        if (c == '[') {
            ++s.at;
            strings = readSection(s);
            continue;
        }
        if (!strings || c == '#') {
            skipLine(s);
            continue;
        }
        Bounded key;
        for (c = takeByte(s); c != noChar && c != '\n' && c != '='; c = takeByte(s)) {
            key.add(c);
        }
        if (c == '=' && !key.cut) {
            skipSpaces(s);
            assign(table, key.text, readValue(s));
        } else if (c == '=') {
            skipLine(s);
        }
    }
}
