#pragma once
// levplot --map NAME file.wad: one map chosen by its marker's name, shown, counted, and the end.

// Runs it; returns the exit status: 0 after the map's statistics, 1 after every failure.
int runMapCommand(const char* typedName, const char* path);
