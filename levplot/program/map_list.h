#pragma once
// levplot --list FILE: a table of every map of a WAD file, or of the WADs of an archive, one
// tab-separated line each after a head line: its name, format, record counts, the monsters and items of a single-player game at
// each skill class, its secret sectors and its title.

// Lists the maps of the file; returns the exit status: 0 when every map was counted, 1 after any
// failure, each said on standard error.
int runMapList(const char* path);
