#pragma once
// The one answer to where a map's lines, things, vertices and sectors lie and in which format:
// the located lumps of the episode menu's search (Doom format), or a map's own lumps (Doom,
// Hexen or text). The picture, the statistics, the export's counts and --list read a map
// through this alone.

#include "lump_locator.h"
#include "map_lumps.h"
#include "map_tally.h"
#include "map_things.h"
#include "record_reader.h"
#include "sector_records.h"
#include "textmap_reader.h"

#include <cstdint>

struct MapSource {
    MapFormat format = MapFormat::doom;
    char marker[lumpNameSize + 1] = {}; // the map's name, for what a fault of its TEXTMAP prints
    LumpLocation things{};              // of a binary map
    LumpLocation linedefs{};
    LumpLocation vertexes{};
    LumpLocation sectors{};
    LumpLocation textmap{}; // of a text map
};

// Whether a UDMF namespace takes the Doom labels (doom, heretic, strife, zdoomtranslated, or
// none given) rather than Hexen's: also which secrets count.
bool takesDoomLabels(const char* nameSpace);

// The lumps locateLevelLumps found last, in the Doom format.
MapSource locatedMapSource();
// A map's own lumps in its own format.
MapSource ownMapSource(const MapLumps& map);
// The own lumps of the map whose marker is the directory's entry markerIndex; false when there is
// no such entry.
bool mapSourceAt(WadFile& wad, int32_t markerIndex, MapSource& source);

// The number of records of each kind the source holds: records in a binary lump, blocks of a
// TEXTMAP (read up to any fault in it, unless its records are held).
int32_t sourceVertexCount(WadFile& wad, const MapSource& source);
int32_t sourceLineCount(WadFile& wad, const MapSource& source);
int32_t sourceSectorCount(WadFile& wad, const MapSource& source);
int32_t sourceThingCount(WadFile& wad, const MapSource& source);

// The kinds of a map's records, each counted apart.
enum class RecordKind : uint8_t { vertices, lines, sectors, things };

// Where a binary source keeps one kind of its records: the lump's name, and whether all of it
// lies in the file (a lump the map lacks is whole and empty). A text source's are whatever its
// TEXTMAP reads, always whole here: its faults are the reader's.
struct RecordLump {
    const char* name;
    bool whole;
};
RecordLump sourceRecordLump(const WadFile& wad, const MapSource& source, RecordKind kind);

// How the source's sector specials say a sector is secret: the Doom format's rule, the Hexen
// format's, a text map's by its namespace (its TEXTMAP read for it unless held).
SecretRule sourceSecretRule(WadFile& wad, const MapSource& source);

// Holds the source's records for the counts that follow: a text map's TEXTMAP read once, as
// loadShownMap holds it; a binary map's records are read from their lumps as each count asks.
// False after a fault of the TEXTMAP, said on standard error as loadShownMap says it.
// freeShownMap ends it either way.
bool holdSourceRecords(const MapSource& source);

// The map whose records are held for its picture: the located lumps until loadShownMap makes a
// map's own lumps the source, and again after freeShownMap.
struct ShownMap {
    bool ownLumps = false; // false: locatedMapSource()
    MapSource own;
    bool exitLabelsOnly = false; // Hexen's exits 243 and 244 labelled, not Doom's 11, 51, 77
    TextMap text;                // a text map's records
};

extern ShownMap shownMap;

// The records held for the picture when they are the source's own: its TEXTMAP read once serves
// the picture, the statistics and the counts. nullptr when the source's are not held.
const TextMap* heldTextOf(const MapSource& source);

// A text source's records: those held, else its TEXTMAP's parts read into spare up to any fault.
const TextMap& sourceText(WadFile& wad, const MapSource& source, TextmapParts parts,
                          TextMap& spare);

// Calls visit(thing) for each thing of the source, a MapThing of a binary map or a RealMapThing
// of a text map, whose TEXTMAP is read for it up to any fault unless its records are held;
// returns how many.
template <typename Visit>
int32_t forEachSourceThing(WadFile& wad, const MapSource& source, Visit visit) {
    if (source.format != MapFormat::udmf) {
        return forEachThingRecord(wad, source.things, source.format, visit);
    }
    TextMap spare;
    const TextMap& text = sourceText(wad, source, TextmapParts::things, spare);
    for (const RealMapThing& thing : text.things) {
        visit(thing);
    }
    return static_cast<int32_t>(text.things.size());
}

// Calls visit(special) with each sector's special of the source, a binary map's SECTORS records
// or a text map's sector blocks (its TEXTMAP read as for the things); returns how many.
template <typename Visit>
int32_t forEachSourceSector(WadFile& wad, const MapSource& source, Visit visit) {
    if (source.format != MapFormat::udmf) {
        RecordReader reader;
        startRecords(reader, wad, source.sectors, sectorRecordSize);
        int32_t count = 0;
        for (const uint8_t* record; (record = nextRecord(reader)) != nullptr; ++count) {
            visit(int32_t{decodeSectorRecord(record).special});
        }
        return count;
    }
    TextMap spare;
    const TextMap& text = sourceText(wad, source, TextmapParts::all, spare);
    for (const TextSector& sector : text.sectors) {
        visit(sector.special);
    }
    return static_cast<int32_t>(text.sectors.size());
}

enum class MapLoad {
    loaded,
    noVertexes, // the VERTEXES lump cannot be held: no picture
    badTextmap, // the TEXTMAP cannot be read: reported on standard error, no picture
};

// Makes the source the picture's, its records held: its VERTEXES in vertexBuffer (a binary map)
// or its TEXTMAP in shownMap.text. A TEXTMAP fault prints "Can't read NAME: TEXTMAP line N: ..."
// on standard error, and the records read before it stay held for the statistics; what a vertex
// load prints goes by report, as for loadVertices. Whatever it returns, freeShownMap ends it.
MapLoad loadShownMap(const MapSource& source, LumpReport report);
// Back to the located lumps, the records released.
void freeShownMap();
// The source of the picture now.
MapSource shownMapSource();
// Lines and things of the picture's source, counted from the records held.
int32_t shownLineCount();
int32_t shownThingCount();

// One line of the picture's source in whole map units, flags and special apart, not one word
// across a record copy's halves (README, Performance).
struct MapLine {
    VertexRecord start;
    uint16_t flags;
    VertexRecord end;
    int16_t special;
};

// A line of a text map whose ends are not whole units.
struct RealMapLine {
    TextVertex start;
    uint16_t flags;
    TextVertex end;
    int16_t special;
};

namespace map_source_detail {

// The vertex buffer as the line passes read it: its count taken once per pass.
struct VertexTable {
    const uint8_t* bytes;
    uint32_t count;
};

// Every binary linedef whose two vertices lie in the buffer, in file order.
template <MapLineDef (*decode)(const uint8_t*), int recordSize, typename Visit>
void forEachBinaryLine(WadFile& wad, LumpLocation lump, Visit& visit) {
    RecordReader reader;
    startRecords(reader, wad, lump, recordSize);
    const VertexTable vertices = {vertexBuffer, vertexBufferCount()};
    for (const uint8_t* record; (record = nextRecord(reader)) != nullptr;) {
        MapLineDef line = decode(record);
        if (line.startVertex < vertices.count && line.endVertex < vertices.count) {
            visit(MapLine{
                decodeVertexRecord(vertices.bytes + size_t{line.startVertex} * vertexRecordSize),
                line.flags,
                decodeVertexRecord(vertices.bytes + size_t{line.endVertex} * vertexRecordSize),
                line.special});
        }
    }
}

inline bool wholeUnits(const TextVertex& v) {
    return v.x == static_cast<int16_t>(v.x) && v.y == static_cast<int16_t>(v.y);
}

inline VertexRecord asWholeUnits(const TextVertex& v) {
    return {static_cast<int16_t>(v.x), static_cast<int16_t>(v.y)};
}

// A text map's lines: in whole units where both ends are, so they draw as a binary map's do.
template <typename Visit> void forEachTextLine(const TextMap& text, Visit& visit) {
    const std::vector<TextVertex>& vertices = text.vertices;
    for (const MapLineDef& line : text.lines) {
        if (line.startVertex >= vertices.size() || line.endVertex >= vertices.size()) {
            continue;
        }
        const TextVertex& a = vertices[line.startVertex];
        const TextVertex& b = vertices[line.endVertex];
        if (wholeUnits(a) && wholeUnits(b)) {
            visit(MapLine{asWholeUnits(a), line.flags, asWholeUnits(b), line.special});
        } else {
            visit(RealMapLine{a, line.flags, b, line.special});
        }
    }
}

} // namespace map_source_detail

// Calls visit(line) for every line of the picture's source whose two vertices it holds, in file
// order: a MapLine, or a RealMapLine of a text map with an end between whole units.
template <typename Visit> void forEachShownLine(WadFile& wad, Visit visit) {
    using namespace map_source_detail;
    const MapSource source = shownMapSource();
    if (source.format == MapFormat::doom) {
        forEachBinaryLine<decodeDoomLine, linedefRecordSize>(wad, source.linedefs, visit);
    } else if (source.format == MapFormat::hexen) {
        forEachBinaryLine<decodeHexenLine, hexenLinedefRecordSize>(wad, source.linedefs, visit);
    } else {
        forEachTextLine(shownMap.text, visit);
    }
}

// Calls visit(thing) for every thing of the picture's source, from the records held.
template <typename Visit> void forEachShownThing(WadFile& wad, Visit visit) {
    const MapSource source = shownMapSource();
    if (source.format != MapFormat::udmf) {
        forEachThingRecord(wad, source.things, source.format, visit);
        return;
    }
    for (const RealMapThing& thing : shownMap.text.things) {
        visit(thing);
    }
}
