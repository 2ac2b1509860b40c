#pragma once
// The frame buffer as a sixel image in the palette's own colours.

#include "frame_buffer.h"

#include <string>

// One image of the whole buffer at one pixel per pixel: the sixteen palette colours as its
// colour registers, then each band of six pixel rows, colour by colour, run-length coded. No
// colour is blended or dithered; the background shows nowhere, black is drawn too.
std::string encodeSixels(const FrameBuffer& buffer);
