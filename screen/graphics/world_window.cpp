#include "world_window.h"

#include "screen.h"

#include <cmath>

WorldWindow worldWindow;

namespace {

// A window is usable when its edges are finite and distinct and its scale stays finite.
bool usableSpan(double low, double high) {
    double span = high - low;
    return std::isfinite(low) && std::isfinite(high) && span > 0.0 && std::isfinite(span) &&
           std::isfinite(1.0 / span);
}

// One axis of worldToPixel undone, before its sign; a one-pixel axis has every value at pixel 0
// and gives back the origin.
double unmapAxis(double pixel, double origin, double span, int size) {
    return size > 1 ? origin + pixel * span / static_cast<double>(size - 1) : origin;
}

} // namespace

void setWorldWindow(int16_t invertY, double x1, double y1, double x2, double y2) {
    double lowX = std::fmin(x1, x2);
    double highX = std::fmax(x1, x2);
    double lowY = std::fmin(y1, y2);
    double highY = std::fmax(y1, y2);
    if (!usableSpan(lowX, highX) || !usableSpan(lowY, highY)) {
        return;
    }
    WorldWindow& window = worldWindow;
    window.set = true;
    window.originX = lowX;
    window.spanX = highX - lowX;
    if (invertY != 0) {
        window.signY = -1.0;
        window.originY = -highY;
        window.spanY = -lowY - -highY;
    } else {
        window.signY = 1.0;
        window.originY = lowY;
        window.spanY = highY - lowY;
    }
}

PixelPoint pixelToWorld(double x, double y) {
    const WorldWindow& window = worldWindow;
    if (!window.set) {
        return {x, y};
    }
    const FrameBuffer& buffer = frameBuffer();
    return {unmapAxis(x, window.originX, window.spanX, buffer.width),
            window.signY * unmapAxis(y, window.originY, window.spanY, buffer.height)};
}

void resetWorldWindow() {
    worldWindow.set = false;
}
