#pragma once
// Bounded reads of typed lines from standard input: memory never grows with the length of the
// input.

#include <cstddef>

// The most bytes one read takes; the rest of a longer line waits for the next read.
inline constexpr size_t lineReadLimit = 4096;

// Reads up to the line end or lineReadLimit bytes before it, whichever comes first, and keeps
// the first fieldSize - 1 of them in field, terminated, without the line end. False at the end of
// input before any byte; a terminal may give more lines after that (Ctrl-D).
bool readBoundedLine(char* field, size_t fieldSize);
