#pragma once
// The drawing colour and current position behind the world drawing operations.

#include "world_window.h"

#include <cstdint>

uint8_t drawingColour();
// The current position on the frame buffer, unrounded.
PixelPoint currentPixelPosition();

// The state before any drawing call: bright white, position (0, 0), no world window.
void resetDrawingState();
