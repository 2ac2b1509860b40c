#include "map_markers.h"

#include "directory_walk.h"

#include <cstring>

namespace {

constexpr int episodeSlots = 100; // E0M0 to E9M9 first, then MAP01 to MAP99
constexpr int digitBase = 10;
constexpr int noSlot = -1;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int digitOf(char c) {
    return c - '0';
}

// The name ends after its first length characters: a NUL follows, and after it padding.
bool endsAfter(const DirEntry& entry, int length) {
    return length == lumpNameSize || entry.name[length] == '\0';
}

struct Marker {
    int length; // 4 for ExMy, 5 for MAPxx, 0 for any other entry
    int slot;   // the name's place among the mapNameLimit names
};

Marker markerOf(const DirEntry& entry) {
    const char* n = entry.name;
    if (n[0] == 'E' && isDigit(n[1]) && n[2] == 'M' && isDigit(n[3]) && endsAfter(entry, 4)) {
        return {4, digitOf(n[1]) * digitBase + digitOf(n[3])};
    }
    if (int number = mapNumberOfMarker(entry); number != 0) {
        return {5, episodeSlots + number - 1};
    }
    return {0, noSlot};
}

} // namespace

int listMapMarkers(WadFile& wad, MapName (&names)[mapNameLimit]) {
    bool listed[mapNameLimit] = {};
    int count = 0;
    forEachDirEntry(wad, [&](DirWalk&, int32_t index, const DirEntry& entry) {
        Marker marker = markerOf(entry);
        if (marker.length == 0 || listed[marker.slot]) {
            return WalkStep::next;
        }
        listed[marker.slot] = true;
        MapName& name = names[count++];
        name = MapName{};
        std::memcpy(name.text, entry.name, static_cast<size_t>(marker.length));
        name.markerIndex = index;
        return WalkStep::next;
    });
    return count;
}
