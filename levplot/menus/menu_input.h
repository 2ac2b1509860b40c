#pragma once
// Decimal numbers typed at the map menu, read from standard input.

#include <cstdint>

enum class MenuInput { number, notNumber, endOfInput };

// Skips blanks and line breaks, then reads an optionally signed decimal integer, leaving the
// character after it in the stream. Values beyond the range of int64_t stop at its ends, so a
// huge number stays huge. Text that is not a number: the rest of its line is discarded.
MenuInput readMenuNumber(int64_t& value);
