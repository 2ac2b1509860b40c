#pragma once
// Starting the game on the WADs of a .zip, .pk3 or .7z archive.

#include "archive_wads.h"

// For an archive openArchiveWads has read: prints its lines, finds the first map over its WADs
// in order as in one WAD, writes every WAD whole into a private folder, starts the game on them
// all with -file in archive order (the map's WAD as -iwad when it is an IWAD) and removes the
// folder when the game ends. skillOption is the option before the file, or null. Returns the
// launcher's exit status; closes the archive's WADs.
int launchArchive(const char* path, ArchiveWads& archive, const char* skillOption);
