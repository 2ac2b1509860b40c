#pragma once
// --help and --version, answered alike by every program of the suite.

// When the command line is exactly one argument, --help or --version, prints the help text or
// the program's name and version on standard output, sets status (0, or 1 when the text could
// not be written) and returns true. Every other command line returns false and is the
// program's own.
bool answerStandardOption(int argc, char** argv, const char* program, const char* helpText,
                          int& status);
