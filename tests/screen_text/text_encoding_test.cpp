#include "text_encoding.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

// Whether the terminal's text is taken as UTF-8, from the locale variables as a user's session
// sets them: the first of LC_ALL, LC_CTYPE and LANG that is set decides, an installed locale by
// its character set, one not installed here by its name.

namespace {

struct LocaleCase {
    const char* name;
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    bool utf8;
};

const LocaleCase cases[] = {
    {"nothing set: the POSIX locale", nullptr, nullptr, nullptr, false},
    {"Debian's C.UTF-8", nullptr, nullptr, "C.UTF-8", true},
    {"C.utf8 spelt the other way", nullptr, nullptr, "C.utf8", true},
    {"plain C", nullptr, nullptr, "C", false},
    {"LC_ALL before LANG", "C", nullptr, "C.UTF-8", false},
    {"LC_CTYPE before LANG", nullptr, "C.UTF-8", "C", true},
    {"a UTF-8 locale not installed here", nullptr, nullptr, "xx_YY.UTF-8", true},
    {"a Latin-1 locale not installed here", nullptr, nullptr, "xx_YY.ISO-8859-1", false},
    {"an empty LC_ALL counts as unset", "", nullptr, "C.UTF-8", true},
};

void setOrUnset(const char* variable, const char* value) {
    if (value == nullptr) {
        unsetenv(variable);
    } else {
        setenv(variable, value, 1);
    }
}

std::optional<std::string> saved(const char* variable) {
    const char* value = std::getenv(variable);
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

TEST(TextEncoding, TheLocaleVariablesDecide) {
    const char* variables[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::optional<std::string> before[3];
    for (int i = 0; i < 3; ++i) {
        before[i] = saved(variables[i]);
    }
    for (const LocaleCase& c : cases) {
        setOrUnset("LC_ALL", c.lcAll);
        setOrUnset("LC_CTYPE", c.lcCtype);
        setOrUnset("LANG", c.lang);
        EXPECT_EQ(textIsUtf8(), c.utf8) << c.name;
    }
    for (int i = 0; i < 3; ++i) {
        setOrUnset(variables[i], before[i] ? before[i]->c_str() : nullptr);
    }
}

} // namespace
