#include "world_window.h"

#include "frame_buffer.h"
#include "screen.h"

#include <cmath>

namespace {

// Until a window is set, world coordinates are pixel coordinates, y downwards.
bool windowSet = false;
bool invertedY = false;
double lowX = 0.0;
double highX = 0.0;
double lowY = 0.0;
double highY = 0.0;

// One linear map per axis: the low edge at pixel 0, the high edge at pixel size - 1 (the
// centres of the outer pixels); callers round to nearest. Uses the buffer's size at draw time.
double mapAxis(double value, double low, double high, int size) {
    return (value - low) * static_cast<double>(size - 1) / (high - low);
}

// A window is usable when its edges are finite and distinct and its scale stays finite.
bool usableSpan(double low, double high) {
    double span = high - low;
    return std::isfinite(low) && std::isfinite(high) && span > 0.0 && std::isfinite(span) &&
           std::isfinite(1.0 / span);
}

// Inverse of mapAxis; a one-pixel axis has every value at pixel 0 and gives back the low edge.
double unmapAxis(double pixel, double low, double high, int size) {
    return size > 1 ? low + pixel * (high - low) / static_cast<double>(size - 1) : low;
}

} // namespace

void setWorldWindow(int16_t invertY, double x1, double y1, double x2, double y2) {
    double newLowX = std::fmin(x1, x2);
    double newHighX = std::fmax(x1, x2);
    double newLowY = std::fmin(y1, y2);
    double newHighY = std::fmax(y1, y2);
    if (!usableSpan(newLowX, newHighX) || !usableSpan(newLowY, newHighY)) {
        return;
    }
    windowSet = true;
    invertedY = invertY != 0;
    lowX = newLowX;
    highX = newHighX;
    lowY = newLowY;
    highY = newHighY;
}

PixelPoint worldToPixel(double x, double y) {
    if (!windowSet) {
        return {x, y};
    }
    const FrameBuffer& buffer = frameBuffer();
    double px = mapAxis(x, lowX, highX, buffer.width);
    double py = invertedY ? mapAxis(-y, -highY, -lowY, buffer.height)
                          : mapAxis(y, lowY, highY, buffer.height);
    return {px, py};
}

PixelPoint pixelToWorld(double x, double y) {
    if (!windowSet) {
        return {x, y};
    }
    const FrameBuffer& buffer = frameBuffer();
    double wx = unmapAxis(x, lowX, highX, buffer.width);
    double wy = invertedY ? -unmapAxis(y, -highY, -lowY, buffer.height)
                          : unmapAxis(y, lowY, highY, buffer.height);
    return {wx, wy};
}

void resetWorldWindow() {
    windowSet = false;
}
