#pragma once
// The drawing colour and current position behind the world drawing operations.

#include "world_window.h"

#include <cstdint>

// Read inline: every line, point and label asks for them.
struct DrawingState {
    uint8_t colour;
    double x, y; // the current position, in world units
};
extern DrawingState drawingState;

inline uint8_t drawingColour() {
    return drawingState.colour;
}
// The current position on the frame buffer, unrounded.
inline PixelPoint currentPixelPosition() {
    return worldToPixel(drawingState.x, drawingState.y);
}

// The state before any drawing call: bright white, position (0, 0), no world window.
void resetDrawingState();
