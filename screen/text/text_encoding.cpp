#include "terminal.h"

#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

namespace {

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

} // namespace

bool textIsUtf8() {
    // Asked of a locale object, so the program's own locale (and its number format) stays "C".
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
