#pragma once
// The files the benchmarks read, made once per run by the WAD generator, and the runs of the
// whole viewer as a process.

#include <cstdint>
#include <string>

inline const std::string freedoomWad = "/usr/share/games/doom/freedoom1.wad";

// No display, stdin at its end, stdout to /dev/null, the label font registered, a scratch
// folder made. False, having said why on stderr, when something is missing.
bool prepareBenchmarks();
void removeBenchmarkFiles();

// A directory of that many entries (maps E1M1..E3M9 over and over).
std::string directoryWad(int64_t entries);
// One map E1M1 with that many linedefs and things and half as many vertices.
std::string gridMapWad(int linedefs);
// One map E1M1 with one linedef.
std::string oneLineWad();

struct FreedoomMap {
    int16_t episode = 0; // 0 when the file is not there
    int16_t mission = 0;
};
// The map of freedoom1.wad with the largest LINEDEFS lump.
FreedoomMap freedoomLargestMap();

struct ViewerRun {
    bool ok = false;
    long peakKiB = 0; // the process's peak resident memory
};
// The built viewer as a process, scripted through every map the file holds, output to a file.
ViewerRun runViewerOnAllMaps(const std::string& wad);

struct MemoryFigure {
    bool ok = false;
    long oneLineKiB = 0;
    long limitKiB = 0;
};
// Peak resident memory of a whole run on the limit map less that of a run on a one-line map.
MemoryFigure viewerPeakMemoryGrowth();
