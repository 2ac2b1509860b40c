#pragma once
// The viewer's open file for the run: one WAD, or the WADs of an archive one after another.

#include "wad_file.h"

#include <cstddef>
#include <string>
#include <vector>

// One WAD of the file, in the archive's order; a plain WAD file is the one member.
struct ViewerWad {
    WadFile wad;
    std::string mapName; // the map a maps/ member holds whatever its marker says; else empty
};

// The WADs of the file; wadFile is the one selected last, which holds the map shown.
extern std::vector<ViewerWad> viewerWads;
extern WadFile wadFile;
// The command-line argument as typed, for the menu's title line.
extern std::string wadFileName;

// Opens the file as the viewer's, its name kept as typed, the first WAD selected. An archive's
// left-out members get their lines on standard error. False after "Can't open NAME, exiting",
// an archive's "Can't read NAME: WORDS" or "No WAD in NAME" on standard error.
bool openViewerWad(const char* path);
// Takes over an open stream as the file's one WAD (a memory stream in the fuzz targets).
void attachViewerStream(FILE* stream);
// Reads the header of every WAD, each stream at its start as opened; true when one is a WAD's.
// The first WAD is selected after it.
bool readViewerHeaders();
// Makes member the WAD that wadFile reads.
void selectViewerWad(size_t member);
// The index of the WAD selected.
size_t selectedViewerWad();
// The WAD file, or the archive with all its WADs, closed; wadFile cleared.
void closeViewerWad();
