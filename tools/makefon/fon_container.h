#pragma once
// A Windows font file: a 16-bit NE executable without code whose resources are a font
// directory and the fonts.

#include "byte_out.h"

#include <string>
#include <vector>

// The file around the FNT resources; the module name and description name the face.
Bytes buildFontFile(const std::vector<Bytes>& fonts, const std::string& face);
