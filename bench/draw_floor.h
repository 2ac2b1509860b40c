#pragma once
// The least work drawShownMap could do on the located map: its reads through the stream and a plain
// integer line loop setting the same pixels (lines, label strokes from a glyph cache, things) in
// a buffer of the off-screen size.

#include <cstdint>

// Returns a checksum of the pixels so the work is not optimised away.
uint32_t drawFloor();
