#include "drawing_state.h"
#include "pixel_line.h"
#include "screen.h"
#include "vector_sink.h"
#include "whole_drawing.h"
#include "world_window.h"

// Only the low four bits count, so 16 wraps to 0, -1 to 15.
void setColour(int16_t newColour) {
    drawingState.colour = static_cast<uint8_t>(newColour & pcColourMask);
}

void moveToWorld(double x, double y) {
    halfPosition.held = false;
    drawingState.x = x;
    drawingState.y = y;
}

void moveToWorldMidpoint(int x0, int y0, int x1, int y1) {
    halfPosition = {true, int64_t{x0} + x1, int64_t{y0} + y1};
}

void moveToWorld(int x, int y) {
    halfPosition = {true, 2 * int64_t{x}, 2 * int64_t{y}};
}

namespace {

// The line from the current position, by the doubles.
void lineFromCurrent(WorldPoint from, double x, double y) {
    PixelPoint a = worldToPixel(from.x, from.y);
    PixelPoint b = worldToPixel(x, y);
    drawPixelLine(a.x, a.y, b.x, b.y, drawingState.colour);
}

void reportLine(WorldPoint from, double x, double y) {
    if (const VectorSink* sink = vectorSink()) {
        sink->line(sink->context, drawingState.colour, from.x, from.y, x, y);
    }
}

} // namespace

void lineToWorld(double x, double y) {
    WorldPoint from = currentWorldPosition();
    if (framePixelsHeld()) {
        lineFromCurrent(from, x, y);
    }
    reportLine(from, x, y);
    moveToWorld(x, y);
}

// Ends in whole or half units on a whole window: the numerators are exact, and so is every pixel.
void lineToWorld(int x, int y) {
    FrameBuffer& buffer = frameBuffer();
    // The exact path is prepared only for a buffer that holds pixels.
    if (halfPosition.held && wholeWindowOnto(buffer)) {
        drawFractionLine(buffer, wholeWindow.x.fraction, wholeWindow.y.fraction,
                         wholeWindowPoint(halfPosition.x, halfPosition.y),
                         wholeWindowPoint(2 * int64_t{x}, 2 * int64_t{y}), drawingState.colour);
    } else if (framePixelsHeld()) {
        lineFromCurrent(currentWorldPosition(), x, y);
    }
    if (vectorSink() != nullptr) {
        reportLine(currentWorldPosition(), x, y);
    }
    moveToWorld(x, y);
}

void plotWorldPoint(double x, double y) {
    if (framePixelsHeld()) {
        PixelPoint at = worldToPixel(x, y);
        plotPixelAt(at.x, at.y, drawingState.colour);
    }
    if (const VectorSink* sink = vectorSink()) {
        sink->point(sink->context, drawingState.colour, x, y);
    }
}

void plotWorldPoint(int x, int y) {
    FrameBuffer& buffer = frameBuffer();
    if (!wholeWindowOnto(buffer)) {
        plotWorldPoint(double(x), double(y));
        return;
    }
    plotWholePoint(buffer, x, y, drawingState.colour);
    if (const VectorSink* sink = vectorSink()) {
        sink->point(sink->context, drawingState.colour, x, y);
    }
}

bool wholeDrawingReady() {
    return vectorSink() == nullptr && wholeWindowOnto(frameBuffer());
}

const VectorSink* vectorPassSink() {
    return framePixelsHeld() ? nullptr : vectorSink();
}
