#include "drawing_state.h"
#include "pixel_line.h"
#include "screen.h"
#include "vector_sink.h"
#include "world_window.h"

// Bright white until a colour is chosen, so a drawing without setColour still shows.
DrawingState drawingState = {brightWhite, 0.0, 0.0};

void resetDrawingState() {
    drawingState = {brightWhite, 0.0, 0.0};
    resetWorldWindow();
}

// Only the low four bits count, so 16 wraps to 0, -1 to 15.
void setColour(int16_t newColour) {
    drawingState.colour = static_cast<uint8_t>(newColour & pcColourMask);
}

void moveToWorld(double x, double y) {
    drawingState.x = x;
    drawingState.y = y;
}

void lineToWorld(double x, double y) {
    DrawingState& state = drawingState;
    PixelPoint from = worldToPixel(state.x, state.y);
    PixelPoint to = worldToPixel(x, y);
    drawPixelLine(from.x, from.y, to.x, to.y, state.colour);
    if (const VectorSink* sink = vectorSink()) {
        sink->line(sink->context, state.colour, state.x, state.y, x, y);
    }
    state.x = x;
    state.y = y;
}

void plotWorldPoint(double x, double y) {
    PixelPoint at = worldToPixel(x, y);
    plotPixelAt(at.x, at.y, drawingState.colour);
    if (const VectorSink* sink = vectorSink()) {
        sink->point(sink->context, drawingState.colour, x, y);
    }
}
