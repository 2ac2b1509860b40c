#include "drawing_state.h"
#include "pixel_line.h"
#include "screen.h"
#include "vector_sink.h"
#include "world_window.h"

namespace {

// Bright white until a colour is chosen, so a drawing without setColour still shows.
uint8_t colour = brightWhite;
double currentX = 0.0;
double currentY = 0.0;

} // namespace

uint8_t drawingColour() {
    return colour;
}

PixelPoint currentPixelPosition() {
    return worldToPixel(currentX, currentY);
}

void resetDrawingState() {
    colour = brightWhite;
    currentX = 0.0;
    currentY = 0.0;
    resetWorldWindow();
}

// Only the low four bits count, so 16 wraps to 0, -1 to 15.
void setColour(int16_t newColour) {
    colour = static_cast<uint8_t>(newColour & pcColourMask);
}

void moveToWorld(double x, double y) {
    currentX = x;
    currentY = y;
}

void lineToWorld(double x, double y) {
    PixelPoint from = worldToPixel(currentX, currentY);
    PixelPoint to = worldToPixel(x, y);
    drawPixelLine(from.x, from.y, to.x, to.y, colour);
    if (const VectorSink* sink = vectorSink()) {
        sink->line(sink->context, colour, currentX, currentY, x, y);
    }
    currentX = x;
    currentY = y;
}

void plotWorldPoint(double x, double y) {
    PixelPoint at = worldToPixel(x, y);
    plotPixelAt(at.x, at.y, colour);
    if (const VectorSink* sink = vectorSink()) {
        sink->point(sink->context, colour, x, y);
    }
}
