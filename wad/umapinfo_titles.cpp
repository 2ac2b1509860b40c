// UMAPINFO: entries "MAP name { key = value, value ... }"; the title is levelname, after label
// where one is given, alone for "label = clear", else after "NAME: ".
#include "title_sources.h"

#include <cstring>

namespace {

struct EntryTitle {
    TitleText levelName;
    TitleText label;
    bool clearLabel = false;
    bool tooLong = false; // a value that named the map was cut
};

void noteValue(EntryTitle& entry, const InfoWord& key, const InfoWord& value) {
    bool text = value.kind == InfoToken::string;
    if (wordIs(key, "levelname") && text) {
        entry.tooLong = entry.tooLong || !setTitleText(entry.levelName, value.text, value.length);
    } else if (wordIs(key, "label") && text) {
        entry.tooLong = entry.tooLong || !setTitleText(entry.label, value.text, value.length);
        entry.clearLabel = false;
    } else if (wordIs(key, "label") && wordIs(value, "clear")) {
        entry.clearLabel = true;
        entry.label = TitleText{};
    }
}

void composeTitle(TitleSlot& slot, const EntryTitle& entry) {
    if (!entry.levelName.set || entry.tooLong) {
        return;
    }
    std::string title = entry.clearLabel ? std::string()
                        : entry.label.set ? entry.label.text
                                          : slot.marker + ": ";
    title += entry.levelName.text;
    if (!title.empty()) {
        setTitleText(slot.umapinfo, title.data(), title.size());
    }
}

// The entry's keys and values up to its "}", the scanner after its "{"; false when the lump
// breaks off inside it.
bool readEntry(InfoScanner& scanner, EntryTitle& entry) {
    InfoWord word;
    nextInfoToken(scanner, word);
    for (;;) {
        if (isSymbolWord(word, '}')) {
            return true;
        }
        if (word.kind == InfoToken::end || word.kind == InfoToken::broken) {
            return false;
        }
        InfoWord key = word;
        nextInfoToken(scanner, word);
        if (!isSymbolWord(word, '=')) {
            continue; // not a key: read on from here
        }
        InfoWord value;
        nextInfoToken(scanner, value);
        noteValue(entry, key, value);
        nextInfoToken(scanner, word);
        while (isSymbolWord(word, ',')) {
            nextInfoToken(scanner, value);
            nextInfoToken(scanner, word);
        }
    }
}

} // namespace

void readUmapinfoTitles(WadFile& wad, LumpLocation lump, TitleTable& table) {
    InfoScanner scanner;
    startInfoScanner(scanner, wad, lump, SemicolonUse::symbol);
    InfoWord word;
    for (nextInfoToken(scanner, word); word.kind != InfoToken::end;) {
        if (word.kind == InfoToken::broken) {
            return;
        }
        if (!wordIs(word, "map")) {
            nextInfoToken(scanner, word);
            continue;
        }
        InfoWord name;
        nextInfoToken(scanner, name);
        nextInfoToken(scanner, word);
        if (!isSymbolWord(word, '{')) {
            continue;
        }
        EntryTitle entry;
        if (!readEntry(scanner, entry)) {
            return;
        }
        TitleSlot* slot = name.cut ? nullptr : titleSlotOf(table, name.text);
        if (slot != nullptr) {
            composeTitle(*slot, entry);
        }
        nextInfoToken(scanner, word);
    }
}
