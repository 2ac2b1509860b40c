#pragma once
// A frame buffer as a PNG file of its 16 palette colours: the export's writer and the tests'.

#include <cstdio>

struct FrameBuffer;

// Writes the buffer, whose pixels are palette indices below 16, to out, with a tEXt chunk Title
// when title (Latin-1, no NUL) is given; false, before a byte is written, for an empty or
// inconsistent buffer, and false when a write failed.
bool writePalettePng(FILE* out, const FrameBuffer& buffer, const char* title = nullptr);
