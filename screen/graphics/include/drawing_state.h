#pragma once
// The drawing colour and current position behind the world drawing operations.

#include "world_window.h"

#include <cstdint>

struct WorldPoint {
    double x, y;
};

// Read inline: every line, point and label asks for them.
struct DrawingState {
    uint8_t colour;
    double x, y; // the current position in world units, unless the whole-unit drawing holds it
};
extern DrawingState drawingState;

// The current position in half units, held while the last move gave it in whole or half units;
// the doubles above count only while it is not (currentWorldPosition).
struct HalfPosition {
    bool held;
    int64_t x, y;
};
extern HalfPosition halfPosition;

inline uint8_t drawingColour() {
    return drawingState.colour;
}
// The current position in world units. Not inline: the drawing of whole units keeps its own
// exact copy and makes these doubles only when asked.
WorldPoint currentWorldPosition();
// The current position on the frame buffer, unrounded.
inline PixelPoint currentPixelPosition() {
    WorldPoint at = currentWorldPosition();
    return worldToPixel(at.x, at.y);
}

// The state before any drawing call: bright white, position (0, 0), no world window.
void resetDrawingState();
