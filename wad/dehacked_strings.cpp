// The [STRINGS] section of a DEHACKED lump in Boom's extended form: lines "KEY = value" up to the
// next [SECTION] line, # comments, a value continued on the next line after a final backslash
// (that line's indent left out), \n a line break. HUSTR_ExMy names map ExMy and HUSTR_n MAPnn.
#include "byte_stream.h"
#include "title_sources.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

constexpr int hustrMapLimit = 99;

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
    char bytes[mapTitleLimit];
    size_t length = 0;
    bool cut = false;
    void add(int c) {
        if (length < mapTitleLimit) {
            bytes[length++] = static_cast<char>(c);
        } else {
            cut = true;
        }
    }
    void trimEnd() {
        while (length > 0 && isSpace(static_cast<unsigned char>(bytes[length - 1]))) {
            --length;
        }
    }
};

// The rest of the line, and of each line it continues onto; the line end is read.
Bounded readValue(ByteStream& s) {
    Bounded value;
    for (int c = takeByte(s); c != noByte && c != '\n'; c = takeByte(s)) {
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
    value.trimEnd();
    return value;
}

void skipLine(ByteStream& s) {
    for (int c = takeByte(s); c != noByte && c != '\n'; c = takeByte(s)) {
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

void assign(TitleTable& table, Bounded& key, const Bounded& value) {
    key.trimEnd();
    if (value.cut || key.length == 0) {
        return;
    }
    std::string name(key.bytes, key.length);
    if (WantedString* wanted = wantedStringOf(table, name.c_str())) {
        setTitleText(wanted->dehacked, value.bytes, value.length);
    }
    std::string map = hustrMap(name);
    TitleSlot* slot = map.empty() ? nullptr : titleSlotOf(table, map.c_str());
    if (slot != nullptr && value.length > 0) {
        setTitleText(slot->hustr, value.bytes, value.length);
    }
}

// A "[NAME]" line: whether it opens the strings section.
bool readSection(ByteStream& s) {
    Bounded name;
    for (int c = takeByte(s); c != noByte && c != '\n' && c != ']'; c = takeByte(s)) {
        name.add(c);
    }
    skipLine(s);
    return !name.cut && name.length == 7 && strncasecmp(name.bytes, "STRINGS", 7) == 0;
}

} // namespace

void readDehackedStrings(WadFile& wad, LumpLocation lump, TitleTable& table) {
    ByteStream s;
    startByteStream(s, wad, lump);
    bool strings = false;
    while (peekByte(s) != noByte) {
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
        for (c = takeByte(s); c != noByte && c != '\n' && c != '='; c = takeByte(s)) {
            key.add(c);
        }
        if (c == '=' && !key.cut) {
            skipSpaces(s);
            assign(table, key, readValue(s));
        } else if (c == '=') {
            skipLine(s);
        }
    }
}
