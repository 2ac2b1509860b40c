#pragma once
// The viewer's state for the run: its open WAD file and what it found there.

#include "lump_locator.h"
#include "map_index.h"
#include "wad_file.h"

#include <cstdint>
#include <string>

extern WadFile wadFile;
// The command-line argument as typed, for the menu's title line.
extern std::string wadFileName;
extern MapIndex mapIndex;
extern LevelLumps levelLumps;
// "E%dM%d" of the chosen map.
extern char levelId[5];
// The chosen map's VERTEXES lump as stored, from loadVertices to freeVertices; else nullptr.
extern uint8_t* vertexBuffer;
extern int32_t vertexBufferSize;

// Everything back to its start-up value, the file closed and the vertex buffer released.
void resetViewerState();
