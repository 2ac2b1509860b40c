#pragma once
// Outside bytes (file and folder names, a WAD's marker characters) in messages: on a terminal a
// control character or a byte the locale cannot show is printed as '?', so no name moves the
// cursor, retitles or clears the terminal; through a pipe or into a file the bytes stay as
// they are.

#include <cstdio>

inline constexpr char shownInPlace = '?';

// text as it may be printed on stream. The result stays valid until the next call, so a
// message wraps one argument in it.
const char* shownText(FILE* stream, const char* text);
// One byte shown alone, as a %c argument is.
char shownCharacter(FILE* stream, char c);

// The user's locale takes text as UTF-8 (asked of the locale the environment names, so the
// program's own stays "C").
bool localeTakesUtf8();
