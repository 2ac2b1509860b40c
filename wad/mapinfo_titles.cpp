// ZDoom's MAPINFO, old and new syntax and Hexen's: "map NAME "nice name"", "map NAME lookup
// KEY", with or without a { } block after; Hexen's "map 1" is MAP01. Other definitions, and
// every block's contents, are read over.
#include "title_sources.h"

#include <cstdio>

namespace {

constexpr int hexenMapLimit = 99; // "map 1" to "map 99" name MAP01 to MAP99

// A Hexen map number names MAPnn; any other word or string names itself.
std::string mapLumpName(const InfoWord& word) {
    int number = 0;
    for (size_t i = 0; i < word.length; ++i) {
        char c = word.text[i];
        if (c < '0' || c > '9' || number > hexenMapLimit) {
            return std::string(word.text, word.length);
        }
        number = number * 10 + (c - '0');
    }
    if (word.kind != InfoToken::word || number < 1 || number > hexenMapLimit) {
        return std::string(word.text, word.length);
    }
    char name[16];
    std::snprintf(name, sizeof name, "MAP%02d", number);
    return name;
}

bool isText(const InfoWord& word) {
    return word.kind == InfoToken::word || word.kind == InfoToken::string;
}

// Reads to the "}" that closes a block, the scanner after its "{"; false at the lump's end.
bool skipBlock(InfoScanner& scanner) {
    InfoWord word;
    for (int depth = 1; depth > 0;) {
        nextInfoToken(scanner, word);
        if (word.kind == InfoToken::end || word.kind == InfoToken::broken) {
            return false;
        }
        depth += isSymbolWord(word, '{') ? 1 : isSymbolWord(word, '}') ? -1 : 0;
    }
    return true;
}

struct Definition {
    std::string map;
    bool lookup = false;
    InfoWord name; // the nice name, or the key to look it up by; kind end when none
};

void commit(TitleTable& table, const Definition& d) {
    TitleSlot* slot = titleSlotOf(table, d.map.c_str());
    if (slot == nullptr || !isText(d.name) || d.name.cut || d.name.length == 0) {
        return;
    }
    slot->mapinfo = TitleText{};
    slot->lookupKey = TitleText{};
    setTitleText(d.lookup ? slot->lookupKey : slot->mapinfo, d.name.text, d.name.length);
}

// After "map": its name, its nice name or lookup, then the token that follows them in word.
void readHead(InfoScanner& scanner, Definition& d, InfoWord& word) {
    InfoWord lump;
    nextInfoToken(scanner, lump);
    d.map = mapLumpName(lump);
    nextInfoToken(scanner, word);
    if (wordIs(word, "lookup")) {
        d.lookup = true;
        nextInfoToken(scanner, word);
    }
    if (isText(word)) {
        d.name = word;
        nextInfoToken(scanner, word);
    }
}

} // namespace

void readMapinfoTitles(WadFile& wad, LumpLocation lump, TitleTable& table) {
    InfoScanner scanner;
    startInfoScanner(scanner, wad, lump, SemicolonUse::comment);
    InfoWord word;
    nextInfoToken(scanner, word);
    while (word.kind != InfoToken::end && word.kind != InfoToken::broken) {
        if (isSymbolWord(word, '{')) {
            if (!skipBlock(scanner)) {
                return;
            }
            nextInfoToken(scanner, word);
            continue;
        }
        if (!wordIs(word, "map")) {
            nextInfoToken(scanner, word);
            continue;
        }
        Definition d;
        readHead(scanner, d, word);
        if (word.kind == InfoToken::broken) {
            return;
        }
        if (isSymbolWord(word, '{')) {
            // The new syntax: the definition stands once its block is closed.
            if (!skipBlock(scanner)) {
                return;
            }
            nextInfoToken(scanner, word);
        }
        commit(table, d);
    }
}
