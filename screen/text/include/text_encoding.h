#pragma once
// Whether the terminal's text is UTF-8.

// The user's locale takes text as UTF-8, so the terminal shows UTF-8 characters; without one
// (the POSIX locale, a Latin-1 one) bytes 0x80-0x9F of UTF-8 would reach it as control codes.
bool textIsUtf8();
