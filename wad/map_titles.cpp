#include "map_titles.h"

#include "directory_walk.h"
#include "lump_name.h"
#include "title_sources.h"

#include <algorithm>
#include <cstring>

namespace {

// The lumps that name maps, the last entry of each name.
struct TitleLumps {
    LumpLocation umapinfo{}, zmapinfo{}, mapinfo{}, dehacked{}, language{};
    bool hasUmapinfo = false, hasZmapinfo = false, hasMapinfo = false, hasDehacked = false,
         hasLanguage = false;
};

void noteLump(const DirEntry& entry, const char* name, LumpLocation& lump, bool& seen) {
    if (lumpNameIs(entry, name)) {
        lump = {entry.filePos, entry.size};
        seen = true;
    }
}

TitleLumps findTitleLumps(WadFile& wad) {
    TitleLumps l;
    forEachDirEntry(wad, [&l](DirWalk&, int32_t, const DirEntry& entry) {
        // Each of the five names begins with one of these letters: most entries stop here.
        char first = entry.name[0];
        if (first != 'U' && first != 'Z' && first != 'M' && first != 'D' && first != 'L') {
            return WalkStep::next;
        }
        noteLump(entry, "UMAPINFO", l.umapinfo, l.hasUmapinfo);
        noteLump(entry, "ZMAPINFO", l.zmapinfo, l.hasZmapinfo);
        noteLump(entry, "MAPINFO", l.mapinfo, l.hasMapinfo);
        noteLump(entry, "DEHACKED", l.dehacked, l.hasDehacked);
        noteLump(entry, "LANGUAGE", l.language, l.hasLanguage);
        return WalkStep::next;
    });
    return l;
}

void buildSlots(TitleTable& table, const MapTitle* maps, int count) {
    for (int i = 0; i < count; ++i) {
        table.slots.push_back(TitleSlot{});
        table.slots.back().marker = capitalName(maps[i].marker);
    }
    auto byMarker = [](const TitleSlot& a, const TitleSlot& b) { return a.marker < b.marker; };
    std::sort(table.slots.begin(), table.slots.end(), byMarker);
    auto same = [](const TitleSlot& a, const TitleSlot& b) { return a.marker == b.marker; };
    table.slots.erase(std::unique(table.slots.begin(), table.slots.end(), same),
                      table.slots.end());
}

// The keys the MAPINFO's lookups ask for, each once.
void buildWanted(TitleTable& table) {
    for (const TitleSlot& slot : table.slots) {
        if (slot.lookupKey.set) {
            table.wanted.push_back(WantedString{});
            table.wanted.back().key = capitalName(slot.lookupKey.text.c_str());
        }
    }
    auto byKey = [](const WantedString& a, const WantedString& b) { return a.key < b.key; };
    std::sort(table.wanted.begin(), table.wanted.end(), byKey);
    auto same = [](const WantedString& a, const WantedString& b) { return a.key == b.key; };
    table.wanted.erase(std::unique(table.wanted.begin(), table.wanted.end(), same),
                       table.wanted.end());
}

// The first source that names the map: UMAPINFO, the MAPINFO's name or looked-up string
// (DEHACKED's before LANGUAGE's), DEHACKED's HUSTR_ string.
const TitleText* resolvedTitle(TitleTable& table, TitleSlot& slot) {
    if (slot.umapinfo.set) {
        return &slot.umapinfo;
    }
    if (slot.mapinfo.set) {
        return &slot.mapinfo;
    }
    WantedString* wanted =
        slot.lookupKey.set ? wantedStringOf(table, slot.lookupKey.text.c_str()) : nullptr;
    if (wanted != nullptr && wanted->dehacked.set) {
        return &wanted->dehacked;
    }
    if (wanted != nullptr && wanted->language.set) {
        return &wanted->language;
    }
    return slot.hustr.set ? &slot.hustr : nullptr;
}

void copyText(const std::string& text, char* out, size_t size) {
    size_t length = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

} // namespace

void findMapTitles(WadFile& wad, MapTitle* maps, int count) {
    TitleTable table;
    buildSlots(table, maps, count);
    TitleLumps lumps = findTitleLumps(wad);
    if (lumps.hasUmapinfo) {
        readUmapinfoTitles(wad, lumps.umapinfo, table);
    }
    // A file with a ZMAPINFO has its MAPINFO read by no port that reads both.
    if (lumps.hasZmapinfo || lumps.hasMapinfo) {
        readMapinfoTitles(wad, lumps.hasZmapinfo ? lumps.zmapinfo : lumps.mapinfo, table);
    }
    buildWanted(table);
    if (lumps.hasDehacked) {
        readDehackedStrings(wad, lumps.dehacked, table);
    }
    if (lumps.hasLanguage && !table.wanted.empty()) {
        readLanguageStrings(wad, lumps.language, table);
    }
    for (int i = 0; i < count; ++i) {
        TitleSlot* slot = titleSlotOf(table, maps[i].marker);
        const TitleText* title = slot != nullptr ? resolvedTitle(table, *slot) : nullptr;
        copyText(title != nullptr ? title->text : std::string(), maps[i].text,
                 sizeof maps[i].text);
    }
}

bool findMapTitle(WadFile& wad, const char* marker, char (&title)[mapTitleLimit + 1]) {
    MapTitle map;
    copyText(marker, map.marker, sizeof map.marker);
    findMapTitles(wad, &map, 1);
    std::memcpy(title, map.text, sizeof title);
    return title[0] != '\0';
}
