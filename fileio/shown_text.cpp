#include "shown_text.h"

#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>
#include <unistd.h>

namespace {

constexpr unsigned char firstPrintable = 0x20;
constexpr unsigned char deleteCode = 0x7F;
constexpr unsigned firstC1 = 0x80;
constexpr unsigned lastC1 = 0x9F;
constexpr unsigned highestCodePoint = 0x10FFFF;
constexpr unsigned firstSurrogate = 0xD800;
constexpr unsigned lastSurrogate = 0xDFFF;

// The locale categories in the order that decides the character set: the first set one wins.
constexpr const char* characterSetVariables[] = {"LC_ALL", "LC_CTYPE", "LANG"};

// A locale name that says UTF-8 ("en_GB.UTF-8", "C.utf8"), for a locale not installed here.
bool nameSaysUtf8(const char* name) {
    for (const char* p = name; *p != '\0'; ++p) {
        if (strncasecmp(p, "utf-8", 5) == 0 || strncasecmp(p, "utf8", 4) == 0) {
            return true;
        }
    }
    return false;
}

bool isControl(unsigned code) {
    return code < firstPrintable || code == deleteCode || (code >= firstC1 && code <= lastC1);
}

// The length of the valid UTF-8 character at text and its code point; 0 when the byte there
// begins none (a stray continuation, an overlong form, a surrogate, a cut sequence).
size_t utf8Character(const unsigned char* text, unsigned& code) {
    unsigned lead = text[0];
    size_t length = lead < 0x80             ? 1
                    : (lead & 0xE0) == 0xC0 ? 2
                    : (lead & 0xF0) == 0xE0 ? 3
                    : (lead & 0xF8) == 0xF0 ? 4
                                            : 0;
    static constexpr unsigned leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    static constexpr unsigned shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (length == 0) {
        return 0;
    }
    code = lead & leadMask[length];
    for (size_t i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (text[i] & 0x3Fu);
    }
    bool valid = code >= shortest[length] && code <= highestCodePoint &&
                 (code < firstSurrogate || code > lastSurrogate);
    return valid ? length : 0;
}

// Copies text into out with every character that may not reach the terminal as one '?'.
void replaceControls(const char* text, char* out, bool utf8) {
    auto bytes = reinterpret_cast<const unsigned char*>(text);
    size_t at = 0;
    while (bytes[at] != 0) {
        unsigned code = bytes[at];
        size_t length = utf8 ? utf8Character(bytes + at, code) : 1;
        if (length == 0 || isControl(code)) {
            *out++ = shownInPlace;
            at += length == 0 ? 1 : length;
            continue;
        }
        std::memcpy(out, bytes + at, length);
        out += length;
        at += length;
    }
    *out = '\0';
}

bool showsOnTerminal(FILE* stream) {
    int fd = fileno(stream);
    return fd >= 0 && isatty(fd) != 0;
}

} // namespace

bool localeTakesUtf8() {
    if (locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {
        bool utf8 = std::strcmp(nl_langinfo_l(CODESET, user), "UTF-8") == 0;
        freelocale(user);
        return utf8;
    }
    for (const char* variable : characterSetVariables) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') {
            return nameSaysUtf8(value);
        }
    }
    return false;
}

// A shown text is never longer than the text.
ShownText::ShownText(FILE* stream, const char* text) {
    if (!showsOnTerminal(stream)) {
        shown = text;
        return;
    }
    copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    if (copy != nullptr) {
        replaceControls(text, copy, localeTakesUtf8());
        shown = copy;
    }
}

ShownText::~ShownText() {
    std::free(copy);
}

char shownCharacter(FILE* stream, char c) {
    auto byte = static_cast<unsigned char>(c);
    if (!showsOnTerminal(stream)) {
        return c;
    }
    // Alone, a byte from 0x80 up is no UTF-8 character.
    bool unshown = isControl(byte) || (byte >= firstC1 && localeTakesUtf8());
    return unshown ? shownInPlace : c;
}
