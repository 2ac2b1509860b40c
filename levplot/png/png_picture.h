#pragma once
// The frame buffer as a PNG file of its palette colours, written by the module png_picture,
// which alone links libpng and libdeflate.

#include "frame_buffer.h"
#include "program_module.h"

#include <cstdio>

// The module's table.
struct PngPictureFunctions {
    ModuleTag tag;
    bool (*write)(FILE* out, const FrameBuffer& buffer, const char* title);
};

// Loads the module, once; false when it cannot be loaded, which it then said on standard error.
bool loadPngPicture();

// Writes frameBuffer() as a 16-colour PNG, titled when title (Latin-1) is given; false when a
// write failed or the module is missing.
bool writePngPicture(FILE* out, const char* title);
