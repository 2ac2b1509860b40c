#pragma once
// The titles of the open WAD file's maps, found once for the file: the menu draws map after map,
// and each draw names its picture.

#include "map_markers.h"
#include "map_titles.h"
#include "wad_file.h"

#include <vector>

// The title of the map of that marker (empty when the file names it not), from the titles of
// every map the file lists, found at the first call for the file.
const char* cachedMapTitle(WadFile& wad, const char* marker);
// Drops the titles, for the next file.
void forgetMapTitles();
// Each listed map's title as its own WAD of the open file names it, each WAD's title lumps read
// once; the first WAD is selected after.
std::vector<MapTitle> titlesOfFileMaps(const std::vector<MapName>& maps);
