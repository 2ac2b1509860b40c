#pragma once
// A map's things in any of its formats, decoded alike for the picture and the statistics.

#include "map_lumps.h"
#include "map_records.h"
#include "record_reader.h"
#include "textmap_reader.h"

#include <cstdint>

// The records of one binary format, decoded by decode.
template <MapThing (*decode)(const uint8_t*), int recordSize, typename Visit>
int32_t forEachThingOf(WadFile& wad, LumpLocation things, Visit& visit) {
    RecordReader reader;
    startRecords(reader, wad, things, recordSize);
    int32_t count = 0;
    for (const uint8_t* record; (record = nextRecord(reader)) != nullptr; ++count) {
        visit(decode(record));
    }
    return count;
}

// Calls visit(thing) for each record of a binary THINGS lump in the format; returns how many.
template <typename Visit>
int32_t forEachThingRecord(WadFile& wad, LumpLocation things, MapFormat format, Visit visit) {
    if (format == MapFormat::hexen) {
        return forEachThingOf<decodeHexenThing, hexenThingRecordSize>(wad, things, visit);
    }
    return forEachThingOf<decodeDoomThing, thingRecordSize>(wad, things, visit);
}

// Calls visit(thing) for each of the map's things, in its format (a MapThing of a binary map, a
// RealMapThing of a text map); returns how many. A TEXTMAP that cannot be read gives the things
// before the fault, and the fault in error.
template <typename Visit>
int32_t forEachMapThing(WadFile& wad, const MapLumps& map, Visit visit, TextmapError& error) {
    error = TextmapError{};
    if (map.format != MapFormat::udmf) {
        return forEachThingRecord(wad, map.things, map.format, visit);
    }
    TextMap text;
    readTextmap(wad, map.textmap, TextmapParts::things, text);
    error = text.error;
    for (const RealMapThing& thing : text.things) {
        visit(thing);
    }
    return static_cast<int32_t>(text.things.size());
}
