#include "map_markers.h"

#include "directory_walk.h"
#include "file_maps.h"
#include "lump_name.h"

#include <cstring>

namespace {

constexpr int episodeSlots = 100; // E0M0 to E9M9 first, then MAP01 to MAP99
constexpr int digitBase = 10;
constexpr int noSlot = -1;

int digitOf(char c) {
    return c - '0';
}

struct Marker {
    int length; // 4 for ExMy, 5 for MAPxx, 0 for any other entry
    int slot;   // the name's place among the mapNameLimit names
};

Marker markerOf(const DirEntry& entry) {
    if (isEpisodeMissionOfOneDigit(entry)) {
        return {4, digitOf(entry.name[1]) * digitBase + digitOf(entry.name[3])};
    }
    if (int number = mapNumberOfMarker(entry); number != 0) {
        return {5, episodeSlots + number - 1};
    }
    return {0, noSlot};
}

// The names listed so far, each marked by its slot, so a name is looked up in constant time.
struct MarkerList {
    MapName (&names)[mapNameLimit];
    int count = 0;
    bool listed[mapNameLimit] = {};
};

// Adds the entry's name, a map of the member at markerIndex, when it is a marker's not yet
// listed.
void listMarker(const DirEntry& entry, size_t member, int32_t markerIndex, MarkerList& list) {
    Marker marker = markerOf(entry);
    if (marker.length == 0 || list.listed[marker.slot]) {
        return;
    }
    list.listed[marker.slot] = true;
    MapName& name = list.names[list.count++];
    name = MapName{};
    std::memcpy(name.text, entry.name, static_cast<size_t>(marker.length));
    name.member = member;
    name.markerIndex = markerIndex;
}

void listWadMarkers(WadFile& wad, size_t member, MarkerList& list) {
    forEachDirEntry(wad, [&](DirWalk&, int32_t index, const DirEntry& entry) {
        listMarker(entry, member, index, list);
        return WalkStep::next;
    });
}

} // namespace

int listMapMarkers(WadFile& wad, MapName (&names)[mapNameLimit]) {
    MarkerList list{names};
    listWadMarkers(wad, 0, list);
    return list.count;
}

int listFileMapMarkers(MapName (&names)[mapNameLimit]) {
    MarkerList list{names};
    for (size_t member = 0; member < viewerWads.size(); ++member) {
        selectViewerWad(member);
        const std::string& given = viewerWads[member].mapName;
        if (given.empty()) {
            listWadMarkers(wadFile, member, list);
        } else if (int32_t marker = firstMapMarker(wadFile); marker >= 0) {
            listMarker(mapNameEntry(given.c_str()), member, marker, list);
        }
    }
    selectViewerWad(0);
    return list.count;
}
