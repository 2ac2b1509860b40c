#include "map_markers.h"

#include "directory_walk.h"
#include "file_maps.h"
#include "lump_name.h"

#include <cstring>
#include <string>
#include <unordered_set>

namespace {

constexpr int episodeSlots = 100;            // E0M0 to E9M9 first, then MAP01 to MAP99
constexpr int markerSlots = episodeSlots + 99; // every distinct marker name
constexpr int digitBase = 10;
constexpr int noSlot = -1;

int digitOf(char c) {
    return c - '0';
}

struct Marker {
    int length; // 4 for ExMy, 5 for MAPxx, 0 for any other entry
    int slot;   // the name's place among the markerSlots names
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

// The names listed so far: a marker's by its slot, so it is looked up in constant time; a text
// map's of another name in a set, as a directory may hold any number of them.
struct MarkerList {
    ListedNames listed = ListedNames::markers;
    std::vector<MapName> names;
    bool slotListed[markerSlots] = {};
    std::unordered_set<std::string> otherNames;
};

void addName(const DirEntry& entry, size_t length, size_t member, int32_t markerIndex,
             MarkerList& list) {
    MapName name{};
    std::memcpy(name.text, entry.name, length);
    name.member = member;
    name.markerIndex = markerIndex;
    list.names.push_back(name);
}

// Adds the entry's name, a map of the member at markerIndex, when it is a marker's not yet
// listed.
void listMarker(const DirEntry& entry, size_t member, int32_t markerIndex, MarkerList& list) {
    Marker marker = markerOf(entry);
    if (marker.length == 0 || list.slotListed[marker.slot]) {
        return;
    }
    list.slotListed[marker.slot] = true;
    addName(entry, static_cast<size_t>(marker.length), member, markerIndex, list);
}

// Adds the name of a text map's marker that is no marker name, when the listing takes them and
// the name is not yet listed.
void listTextMapName(const DirEntry& entry, size_t member, int32_t markerIndex,
                     MarkerList& list) {
    if (list.listed != ListedNames::markersAndTextMaps || markerOf(entry).length != 0) {
        return;
    }
    char text[lumpNameSize + 1] = {};
    std::memcpy(text, entry.name, lumpNameSize);
    if (list.otherNames.insert(text).second) {
        addName(entry, lumpNameSize, member, markerIndex, list);
    }
}

void listWadMarkers(WadFile& wad, size_t member, MarkerList& list) {
    DirEntry previous{};
    forEachDirEntry(wad, [&](DirWalk&, int32_t index, const DirEntry& entry) {
        listMarker(entry, member, index, list);
        if (index > 0 && lumpNameIs(entry, "TEXTMAP")) {
            listTextMapName(previous, member, index - 1, list);
        }
        previous = entry;
        return WalkStep::next;
    });
}

// A maps/ member's one map under the name its file gives.
void listMemberMap(const std::string& given, size_t member, MarkerList& list) {
    int32_t marker = firstMapMarker(wadFile);
    if (marker < 0) {
        return;
    }
    DirEntry name = mapNameEntry(given.c_str());
    listMarker(name, member, marker, list);
    MapLumps map{};
    if (list.listed == ListedNames::markersAndTextMaps && findMapAt(wadFile, marker, map) &&
        map.format == MapFormat::udmf) {
        listTextMapName(name, member, marker, list);
    }
}

} // namespace

std::vector<MapName> listMapMarkers(WadFile& wad, ListedNames listed) {
    MarkerList list;
    list.listed = listed;
    listWadMarkers(wad, 0, list);
    return list.names;
}

std::vector<MapName> listFileMapMarkers(ListedNames listed) {
    MarkerList list;
    list.listed = listed;
    for (size_t member = 0; member < viewerWads.size(); ++member) {
        selectViewerWad(member);
        const std::string& given = viewerWads[member].mapName;
        if (given.empty()) {
            listWadMarkers(wadFile, member, list);
        } else {
            listMemberMap(given, member, list);
        }
    }
    selectViewerWad(0);
    return list.names;
}
