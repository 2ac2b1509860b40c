#pragma once
// levplot --map NAME file.wad: one map chosen by its marker's name, shown, counted, and the end.

// The form: a first argument of --map followed by more. Any other command line is another's.
bool isMapCommand(int argc, char** argv);
// Runs it; returns the exit status: 0 after the map's statistics, 1 after every failure.
int runMapCommand(int argc, char** argv);
