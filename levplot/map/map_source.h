#pragma once
// Which records the drawing reads: the lumps the viewer's search located, in the Doom format,
// or one map's own lumps in its own format.

#include "lump_locator.h"
#include "map_lumps.h"
#include "textmap_reader.h"

#include <cstdint>

struct MapSource {
    bool ownLumps = false; // false: the located lumps of levelLumps, Doom format
    MapFormat format = MapFormat::doom;
    LumpLocation linedefs{}; // of a binary map's own lumps
    LumpLocation things{};
    bool exitLabelsOnly = false; // Hexen's exits 243 and 244 labelled, not Doom's 11, 51, 77
};

extern MapSource mapSource;
// A text map's records, from loadOwnMap to freeOwnMap.
extern TextMap textMap;

enum class MapLoad {
    loaded,
    noVertexes, // the VERTEXES lump cannot be held: no picture
    badTextmap, // the TEXTMAP cannot be read: reported on standard error, no picture
};

// Makes the map's own lumps the drawing's source: its VERTEXES into vertexBuffer (a binary
// map) or its TEXTMAP into textMap. A TEXTMAP fault prints "Can't read NAME: TEXTMAP line N:
// ..." on standard error; what a vertex load prints goes by report, as for loadVertices.
MapLoad loadOwnMap(const MapLumps& map, LumpReport report);
// Back to the located lumps, the records released.
void freeOwnMap();

// Lines and things of the drawing's source: records in a binary lump, blocks kept of a TEXTMAP.
int32_t sourceLineCount();
int32_t sourceThingCount();
// Whether a UDMF namespace takes the Doom labels (doom, heretic, strife, zdoomtranslated, or
// none given) rather than Hexen's.
bool takesDoomLabels(const char* nameSpace);
