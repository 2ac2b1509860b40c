#pragma once
// The tokens of the text lumps that name maps (UMAPINFO, MAPINFO, LANGUAGE), read from the lump
// block by block: words, quoted strings with their escapes, and the symbols { } = , ; with
// // and /* */ comments passed over. A token keeps at most mapTitleLimit bytes, so a lump of
// any size is read in bounded memory.

#include "byte_stream.h"

#include <cstddef>
#include <cstdint>

// The most bytes a map's title holds.
inline constexpr size_t mapTitleLimit = 255;

enum class InfoToken : uint8_t {
    end,    // the lump is read
    word,   // a run of characters other than blanks, quotes and symbols
    string, // "...", escapes taken
    symbol, // one of { } = , ; (a ; that starts no comment)
    broken, // a string or comment the lump's end leaves open
};

// Whether a ; begins a comment to the line's end, as in Hexen's MAPINFO.
enum class SemicolonUse : uint8_t { symbol, comment };

struct InfoScanner {
    ByteStream bytes;
    SemicolonUse semicolon = SemicolonUse::symbol;
};

struct InfoWord {
    InfoToken kind = InfoToken::end;
    size_t length = 0;               // bytes kept in text
    bool cut = false;                // longer than mapTitleLimit: the rest was read over
    char text[mapTitleLimit + 1]{}; // zero-ended
};

void startInfoScanner(InfoScanner& scanner, WadFile& wad, LumpLocation lump, SemicolonUse use);
// The next token into word.
void nextInfoToken(InfoScanner& scanner, InfoWord& word);

// Case-insensitive comparison of a word with an ASCII name.
bool wordIs(const InfoWord& word, const char* name);
bool isSymbolWord(const InfoWord& word, char symbol);
