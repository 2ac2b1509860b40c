#include "map_titles.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

constexpr uint32_t shownInstead = '?';
constexpr uint32_t latin1Last = 0xFF;
constexpr uint32_t c1First = 0x80;
constexpr uint32_t c1Last = 0x9F;
constexpr uint32_t unicodeLast = 0x10FFFF;
constexpr uint32_t surrogateFirst = 0xD800;
constexpr uint32_t surrogateLast = 0xDFFF;
constexpr unsigned char continuationMask = 0xC0;
constexpr unsigned char continuationBits = 0x80;

bool isControl(uint32_t c) {
    return c < 0x20 || c == 0x7F || (c >= c1First && c <= c1Last);
}

// A valid UTF-8 sequence at p of its lead's length: its code point, or 0 when it is none.
uint32_t utf8At(const unsigned char* p, int& length) {
    unsigned char lead = p[0];
    length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4) {
        return 0;
    }
    uint32_t c = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((p[i] & continuationMask) != continuationBits) {
            return 0;
        }
        c = c << 6 | (p[i] & 0x3F);
    }
    uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    bool valid = c >= least && c <= unicodeLast && (c < surrogateFirst || c > surrogateLast);
    return valid ? c : 0;
}

// The next character of outside text: a UTF-8 sequence, else the byte as Latin-1; controls
// come out as '?'.
uint32_t nextCharacter(const unsigned char*& p) {
    uint32_t c = *p;
    int length = 1;
    if (c >= 0x80) {
        uint32_t decoded = utf8At(p, length);
        c = decoded != 0 ? decoded : c;
        length = decoded != 0 ? length : 1;
    }
    p += length;
    return isControl(c) ? shownInstead : c;
}

// Appends the code point as UTF-8 when it fits with the terminator; false when it does not.
bool putUtf8(uint32_t c, char* out, size_t size, size_t& used) {
    unsigned char bytes[4];
    int n = 0;
    if (c < 0x80) {
        bytes[n++] = static_cast<unsigned char>(c);
    } else if (c < 0x800) {
        bytes[n++] = static_cast<unsigned char>(0xC0 | c >> 6);
        bytes[n++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes[n++] = static_cast<unsigned char>(0xE0 | c >> 12);
        bytes[n++] = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
        bytes[n++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else {
        bytes[n++] = static_cast<unsigned char>(0xF0 | c >> 18);
        bytes[n++] = static_cast<unsigned char>(0x80 | (c >> 12 & 0x3F));
        bytes[n++] = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
        bytes[n++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
    if (used + static_cast<size_t>(n) >= size) {
        return false;
    }
    std::memcpy(out + used, bytes, static_cast<size_t>(n));
    used += static_cast<size_t>(n);
    return true;
}

// Whether the title begins with the marker's name, as a word of its own.
bool startsWithMarker(const char* marker, const char* title) {
    size_t length = std::strlen(marker);
    if (length == 0 || strncasecmp(marker, title, length) != 0) {
        return false;
    }
    char next = title[length];
    bool alphanumeric = (next >= '0' && next <= '9') || (next >= 'A' && next <= 'Z') ||
                        (next >= 'a' && next <= 'z');
    return !alphanumeric;
}

} // namespace

void titleAsUtf8(const char* text, char* out, size_t size) {
    size_t used = 0;
    auto p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0 && putUtf8(nextCharacter(p), out, size, used)) {
    }
    out[used] = '\0';
}

void titleAsLatin1(const char* text, char* out, size_t size) {
    size_t used = 0;
    auto p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0 && used + 1 < size) {
        uint32_t c = nextCharacter(p);
        out[used++] = static_cast<char>(c <= latin1Last ? c : shownInstead);
    }
    out[used] = '\0';
}

void pictureNameOf(const char* marker, const char* title, char* out, size_t size) {
    if (title[0] == '\0') {
        std::snprintf(out, size, "%s", marker);
    } else if (startsWithMarker(marker, title)) {
        std::snprintf(out, size, "%s", title);
    } else {
        std::snprintf(out, size, "%s (%s)", marker, title);
    }
}
