#include "title_sources.h"

#include "lump_name.h"

#include <algorithm>
#include <cstring>

namespace {

template <typename Entry, typename Field>
Entry* findSorted(std::vector<Entry>& entries, Field field, const char* name) {
    std::string wanted = capitalName(name);
    auto at = std::lower_bound(entries.begin(), entries.end(), wanted,
                               [field](const Entry& e, const std::string& n) { return e.*field < n; });
    return at != entries.end() && (*at).*field == wanted ? &*at : nullptr;
}

} // namespace

TitleSlot* titleSlotOf(TitleTable& table, const char* name) {
    return findSorted(table.slots, &TitleSlot::marker, name);
}

WantedString* wantedStringOf(TitleTable& table, const char* key) {
    return table.wanted.empty() ? nullptr : findSorted(table.wanted, &WantedString::key, key);
}

bool setTitleText(TitleText& title, const char* text, size_t length) {
    if (length > mapTitleLimit || std::memchr(text, '\0', length) != nullptr) {
        return false;
    }
    title.set = true;
    title.text.assign(text, length);
    return true;
}
