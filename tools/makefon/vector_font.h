#pragma once
// A vector (stroke) font resource, FNT version 0x200, made from Hershey glyphs.

#include "byte_out.h"
#include "hershey_glyphs.h"

#include <string>
#include <vector>

// The glyph for each code from firstChar on; false with a reason when the strokes do not fit
// the format (a step too long for a signed byte, a resource above 64 KiB).
bool buildVectorFont(const std::vector<HersheyGlyph>& glyphs, int firstChar, int lastChar,
                     const std::string& face, Bytes& resource, std::string& reason);
