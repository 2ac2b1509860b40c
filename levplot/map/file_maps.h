#pragma once
// The maps of the viewer's file: those of its WADs one after another, the first of a name used.
// A maps/ member holds one map, named as its file is, whatever its marker says.

#include "map_lumps.h"
#include "viewer_state.h"

#include <cstdint>

// The directory index of the marker of the map a WAD holds first: the first entry that is no
// map lump and is followed by one (or by TEXTMAP); -1 when there is none.
int32_t firstMapMarker(WadFile& wad);
// The map of the file named exactly name, in the first WAD that holds it; that WAD is selected
// and the map named as it gives it. False when no WAD holds it.
bool findFileMap(const char* name, MapLumps& map);
// The map whose marker is the selected WAD's entry markerIndex, named as that WAD gives it.
bool findSelectedMapAt(int32_t markerIndex, MapLumps& map);
// The map's name as a directory entry holds it, padding zeroed: for the marker tests of wad/.
DirEntry mapNameEntry(const char* name);
