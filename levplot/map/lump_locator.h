#pragma once
// Finds the chosen map's marker and the level lumps after it, and loads its vertices.

#include "wad_records.h"

#include <cstdint>

// The level lumps found by name: zero at start and after resetViewerState; a search overwrites
// only what it finds.
struct LevelLumps {
    LumpLocation things;
    LumpLocation linedefs;
    LumpLocation sidedefs;
    LumpLocation vertexes;
    LumpLocation ssectors;
    LumpLocation nodes;
    LumpLocation sectors;
    LumpLocation reject;
    LumpLocation blockmap;
};

extern LevelLumps levelLumps;
// "E%dM%d" of the map locateLevelLumps looked for last, zero-ended; the picture's title.
inline constexpr int levelIdSize = 5;
extern char levelId[levelIdSize];
// Directory index of the marker the last search found; -1 when it found none.
extern int32_t locatedMarkerIndex;

// The largest VERTEXES lump that one buffer takes.
inline constexpr int32_t vertexBufferLimit = 65535;

// The chosen map's VERTEXES lump as stored, from loadVertices to freeVertices; else nullptr.
extern uint8_t* vertexBuffer;
extern int32_t vertexBufferSize;

// Whether the locator's findings and failures are printed on standard output (the viewer) or
// kept quiet (pictures written to files, which print their own lines).
enum class LumpReport { printed, quiet };

// Walks the directory for the marker "E<episode>M<mission>" and stores the next nine finds of
// the level lump names, printing a line for each on standard output.
void locateLevelLumps(int16_t episode, int16_t mission);
// "Found NAME,\tStart N,\tLength N": the line of one lump found, for either way to show a map.
void printFoundLine(const char* name, const DirEntry& entry);
// Reads the VERTEXES lump into a new vertexBuffer; false, with no buffer, when it is too large
// or cannot be allocated. A short read is reported and the unread part stays zero.
bool loadVertices(LumpReport report = LumpReport::printed);
// The same for any VERTEXES lump.
bool loadVertexLump(LumpLocation lump, LumpReport report);
void freeVertices();
uint32_t vertexBufferCount();
