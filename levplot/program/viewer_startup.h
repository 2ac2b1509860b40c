#pragma once
// The viewer from its command line to its end.

#include <cstdint>
#include <cstdio>

// Registers the label font, opens the WAD file named by the one argument, builds the map index
// and runs the menu. Returns the exit status: 0 after the menu, 1 after every failure.
int runLevplot(int argc, char** argv);
// Takes over an open stream as the viewer's WAD file and indexes its maps; false (the stream
// still attached) when the header test fails or no map marker is there. With showMapChoice and
// resetViewerState this runs the viewer's whole WAD path in-process, on a memory stream too;
// with standard input at its end every key wait returns at once.
bool loadWadMaps(FILE* stream);
// Which menu a WAD file gets: the grid of its ExMy maps, else that of its MAP01 to MAP99.
enum class WadMenu { episodes, mapNumbers, none };
// loadWadMaps, telling the two menus apart; a file with an ExMy marker is always an episodes one.
WadMenu loadWadMenu(FILE* stream);
// Everything back to its start-up value, the file closed and the vertex buffer released.
void resetViewerState();
