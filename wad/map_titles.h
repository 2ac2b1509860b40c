#pragma once
// A map's title, as the file's own lumps name it: the first of UMAPINFO, ZMAPINFO (else
// MAPINFO) and the [STRINGS] of DEHACKED that names the map, each lump the last of its name in
// the file. A map that none names has no title.

#include "info_scanner.h"
#include "wad_file.h"

// One map whose title is wanted.
struct MapTitle {
    char marker[lumpNameSize + 1] = {}; // the map's marker, zero-ended
    char text[mapTitleLimit + 1] = {};  // its title, zero-ended; empty when nothing names it
};

// Fills in the title of each of the maps, reading each title lump once. Lumps that cannot be
// read, or break off, name only the maps they named before the fault. Memory is bounded by
// the maps asked for, whatever the lumps hold.
void findMapTitles(WadFile& wad, MapTitle* maps, int count);
// The one map's title into title (empty when none names it); true when it has one.
bool findMapTitle(WadFile& wad, const char* marker, char (&title)[mapTitleLimit + 1]);

// The picture's name for a map: its title where that begins with the marker's name ("MAP01:
// Hydroelectric Plant"), "MARKER (title)" where it does not, the marker alone without a title.
void pictureNameOf(const char* marker, const char* title, char* out, size_t size);

// Outside text as UTF-8 for a window's title or an XML document: valid UTF-8 kept, any other byte
// taken as the Latin-1 character of its value, every control character (C0, DEL, C1) as '?'.
void titleAsUtf8(const char* text, char* out, size_t size);
// The same as Latin-1 (a PNG text chunk): characters beyond U+00FF as '?'.
void titleAsLatin1(const char* text, char* out, size_t size);
