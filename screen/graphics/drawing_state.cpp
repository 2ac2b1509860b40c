#include "drawing_state.h"

#include "screen.h"
#include "world_window.h"

// Bright white until a colour is chosen, so a drawing without setColour still shows.
DrawingState drawingState = {brightWhite, 0.0, 0.0};
HalfPosition halfPosition = {true, 0, 0};

void resetDrawingState() {
    drawingState = {brightWhite, 0.0, 0.0};
    halfPosition = {true, 0, 0};
    resetWorldWindow();
}

WorldPoint currentWorldPosition() {
    const HalfPosition& at = halfPosition;
    return at.held ? WorldPoint{0.5 * double(at.x), 0.5 * double(at.y)}
                   : WorldPoint{drawingState.x, drawingState.y};
}
