#pragma once
// The viewer from its command line to its end.

#include <cstdint>
#include <cstdio>

// Registers the label font, then runs the form of the command line: the menu of the WAD file's
// maps, --map or the export. Returns the exit status: 0 after the menu, 1 after every failure.
int runLevplot(int argc, char** argv);
// Which menu a WAD file gets: the grid of its ExMy maps, else that of its MAP01 to MAP99; none
// when the header test fails or no map marker is there.
enum class WadMenu { episodes, mapNumbers, none };
// Takes over an open stream as the viewer's WAD file (still attached after none) and indexes its
// maps for their menu; a file with an ExMy marker is always an episodes one. With showMapChoice,
// showMapNumberChoice and resetViewerState this runs the viewer's whole WAD path in-process, on
// a memory stream too; with standard input at its end every key wait returns at once.
WadMenu loadWadMenu(FILE* stream);
// Indexes the maps of the file openViewerWad opened for their menu, as loadWadMenu does.
WadMenu loadOpenFileMenu();
// The file closed and the WAD's state cleared: its name, both indexes, the located lumps and the
// records of the shown map.
void resetViewerState();
