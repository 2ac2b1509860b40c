#pragma once
// The start of every program of the suite: its standard streams kept open, then --help and
// --version answered alike.

// What --help prints of a program: its own lines, then those every program's help ends with.
struct ProgramHelp {
    const char* program;  // the name it is installed under
    const char* text;     // its usage and what it does, each line ended
    const char* argument; // its argument as the closing line names it ("A WAD file"); nullptr
                          // for a program that takes none
};

// Keeps descriptors 0 to 2 open (standard_streams.h); then, when the command line is exactly one
// argument, --help or --version, prints the help text or the program's name and version on
// standard output. True when the program ends there, with status: 1 when a stream stays closed
// or the text could not be written, else 0. Every other command line returns false and is the
// program's own.
bool answeredAtStart(int argc, char** argv, const ProgramHelp& help, int& status);
