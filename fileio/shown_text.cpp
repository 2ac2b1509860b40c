#include "shown_text.h"

#include "utf8_character.h"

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

bool isControl(char32_t code) {
    return code < firstPrintable || code == deleteCode || (code >= firstC1 && code <= lastC1);
}

// Copies text into out with every character that may not reach the terminal as one '?'.
void replaceControls(const char* text, size_t textLength, char* out, bool utf8) {
    auto bytes = reinterpret_cast<const unsigned char*>(text);
    size_t at = 0;
    while (at < textLength) {
        char32_t code = bytes[at];
        size_t length = utf8 ? decodeUtf8(bytes + at, textLength - at, code) : 1;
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
    size_t textLength = std::strlen(text);
    copy = static_cast<char*>(std::malloc(textLength + 1));
    if (copy != nullptr) {
        replaceControls(text, textLength, copy, localeTakesUtf8());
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
