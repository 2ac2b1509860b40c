#pragma once
// Outside bytes (file and folder names, a WAD's marker characters) in messages: on a terminal a
// control character or a byte the locale cannot show is printed as '?', so no name moves the
// cursor, retitles or clears the terminal; through a pipe or into a file the bytes stay as
// they are.

#include <cstdio>

inline constexpr char shownInPlace = '?';

// A text as it may be printed on one stream, owned by whoever holds it: the caller's bytes
// themselves, or a copy of its own with '?' in their place. Each lives on its own, so one
// message may show several.
class ShownText {
  public:
    ShownText(FILE* stream, const char* text);
    ~ShownText();
    ShownText(const ShownText&) = delete;
    ShownText& operator=(const ShownText&) = delete;
    const char* text() const { return shown; }

  private:
    char* copy = nullptr;    // freed with the value; null when the bytes go out as they are
    const char* shown = "?"; // a copy that cannot be made is one '?'
};

// text as it may be printed on stream; the value keeps it while it lives, so it may be an
// argument of the print that shows it.
inline ShownText shownText(FILE* stream, const char* text) {
    return ShownText(stream, text);
}

// One byte shown alone, as a %c argument is.
char shownCharacter(FILE* stream, char c);

// The user's locale takes text as UTF-8 (asked of the locale the environment names, so the
// program's own stays "C").
bool localeTakesUtf8();
