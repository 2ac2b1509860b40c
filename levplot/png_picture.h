#pragma once
// The frame buffer as a PNG file of its palette colours.

#include <cstdio>

// Writes frameBuffer() as a 16-colour PNG; false when a write failed.
bool writePngPicture(FILE* out);
