#pragma once
// What each title lump gave the maps asked for: the table the lump readers fill in, and the
// readers themselves, one a format.

#include "info_scanner.h"
#include "wad_file.h"

#include <string>
#include <vector>

// A text of at most mapTitleLimit bytes, or nothing.
struct TitleText {
    bool set = false;
    std::string text;
};

struct TitleSlot {
    std::string marker;  // upper case
    TitleText umapinfo;  // the title UMAPINFO composes
    TitleText mapinfo;   // a MAPINFO's nice name
    TitleText lookupKey; // or the LANGUAGE key it is to be looked up by
    TitleText hustr;     // DEHACKED's HUSTR_ string
};

// A string wanted by its key (a lookup of MAPINFO), from DEHACKED or LANGUAGE.
struct WantedString {
    std::string key; // upper case
    TitleText dehacked;
    TitleText language;
    bool languagePreferred = false; // language came from an English or default section
};

struct TitleTable {
    std::vector<TitleSlot> slots;    // sorted by marker
    std::vector<WantedString> wanted; // sorted by key
};

// The slot of a map name (any letter case); nullptr when it was not asked for.
TitleSlot* titleSlotOf(TitleTable& table, const char* name);
// The wanted string of a key (any letter case); nullptr when none is wanted.
WantedString* wantedStringOf(TitleTable& table, const char* key);
// Stores text (length bytes) when it fits a title; false, storing nothing, when it does not.
bool setTitleText(TitleText& title, const char* text, size_t length);

void readUmapinfoTitles(WadFile& wad, LumpLocation lump, TitleTable& table);
void readMapinfoTitles(WadFile& wad, LumpLocation lump, TitleTable& table);
void readDehackedStrings(WadFile& wad, LumpLocation lump, TitleTable& table);
void readLanguageStrings(WadFile& wad, LumpLocation lump, TitleTable& table);
