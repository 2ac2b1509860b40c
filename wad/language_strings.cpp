// The LANGUAGE lump: sections "[enu default]" of assignments KEY = "text" "more text";. A key's
// string from an English or default section wins over one from another language's.
#include "title_sources.h"

#include <cstring>
#include <strings.h>

namespace {

bool isSectionWord(const InfoWord& word) {
    return word.kind == InfoToken::word && word.text[0] == '[';
}

// Reads the section's head from its first word on; true when it names English or the default.
bool readSectionHead(InfoScanner& scanner, InfoWord& word) {
    bool preferred = false;
    for (;;) {
        std::string name(word.text, word.length);
        bool last = !name.empty() && name.back() == ']';
        size_t first = name[0] == '[' ? 1 : 0;
        name = name.substr(first, name.size() - first - (last ? 1 : 0));
        preferred = preferred || strcasecmp(name.c_str(), "enu") == 0 ||
                    strcasecmp(name.c_str(), "en") == 0 ||
                    strcasecmp(name.c_str(), "default") == 0;
        nextInfoToken(scanner, word);
        if (last || word.kind != InfoToken::word) {
            return preferred;
        }
    }
}

// The strings after "=", joined, up to the ";"; false when one is cut or the lump breaks off.
bool readValue(InfoScanner& scanner, std::string& value, InfoWord& word) {
    bool whole = true;
    for (nextInfoToken(scanner, word); word.kind == InfoToken::string;
         nextInfoToken(scanner, word)) {
        // Held to a title's length, so that no run of strings grows it without bound.
        whole = whole && !word.cut && value.size() + word.length <= mapTitleLimit;
        if (whole) {
            value.append(word.text, word.length);
        }
    }
    return whole && word.kind != InfoToken::broken;
}

void keep(WantedString& wanted, const std::string& value, bool preferred) {
    if (wanted.languagePreferred && !preferred) {
        return;
    }
    if (setTitleText(wanted.language, value.data(), value.size())) {
        wanted.languagePreferred = preferred;
    }
}

} // namespace

void readLanguageStrings(WadFile& wad, LumpLocation lump, TitleTable& table) {
    InfoScanner scanner;
    startInfoScanner(scanner, wad, lump, SemicolonUse::symbol);
    InfoWord word;
    bool preferred = false;
    nextInfoToken(scanner, word);
    while (word.kind != InfoToken::end && word.kind != InfoToken::broken) {
        if (isSectionWord(word)) {
            preferred = readSectionHead(scanner, word);
            continue;
        }
        InfoWord key = word;
        nextInfoToken(scanner, word);
        if (key.kind != InfoToken::word || key.cut || !isSymbolWord(word, '=')) {
            continue;
        }
        std::string value;
        bool whole = readValue(scanner, value, word);
        if (word.kind == InfoToken::broken) {
            return;
        }
        WantedString* wanted = wantedStringOf(table, key.text);
        if (whole && wanted != nullptr) {
            keep(*wanted, value, preferred);
        }
    }
}
