#pragma once
// The TEXTMAP lump of a text-format map: `key = value;` assignments at the top and in blocks,
// of which vertex, linedef and thing blocks are taken; comments, strings, other blocks and
// unknown keys are read over. One pass through the lump, holding only the records kept.

#include "map_records.h"
#include "wad_file.h"

#include <cstdint>
#include <vector>

// Where and why a TEXTMAP could not be read; line 0 when it could.
struct TextmapError {
    int64_t line = 0;
    char what[96] = {}; // zero-ended; may hold a token's first bytes, as the file has them
};

struct TextVertex {
    double x; // map units, within the range of the binary formats' 16 bits
    double y;
};

enum class TextmapParts {
    things, // thing blocks only are kept
    all,    // vertices, lines and things
};

// A sector block's effect, for the secrets' count.
struct TextSector {
    int32_t special;
};

struct TextMap {
    char nameSpace[32] = {}; // as written, cut to fit
    std::vector<TextVertex> vertices;
    std::vector<MapLineDef> lines; // vertex numbers as written; a number past the end is no vertex
    std::vector<RealMapThing> things;
    std::vector<TextSector> sectors; // kept with TextmapParts::all
    TextmapError error;
};

// At most this many of each kind of record are kept, as a binary lump holds; later ones are read
// over.
inline constexpr int32_t maxTextRecords = maxLumpRecords;

// Reads the lump into text (cleared first); false, with text.error set, at the first fault,
// what was read before it kept.
bool readTextmap(WadFile& wad, LumpLocation lump, TextmapParts parts, TextMap& text);
