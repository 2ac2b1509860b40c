#pragma once
// Frame buffers as PNG pictures, for a person to look at what a test drew.

#include <string>

struct FrameBuffer;

// Writes the buffer with the export's own PNG writer; false, leaving no file, when it cannot.
bool writeFramePng(const std::string& path, const FrameBuffer& buffer);
// Reads a PNG back into palette indices; false when it is no whole PNG file or holds a colour
// outside the palette.
bool readFramePng(const std::string& path, FrameBuffer& buffer);
