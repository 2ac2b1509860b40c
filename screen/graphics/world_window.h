#pragma once
// The world window's mapping onto the frame buffer, shared by the drawing operations and read
// by tests.

#include "frame_buffer.h"

struct PixelPoint {
    double x;
    double y;
};

// What setWorldWindow set, as one linear map per axis:
//   pixel = (sign * value - origin) * (size - 1) / span
// which puts the low edge at pixel 0 and the high edge at pixel size - 1 (the centres of the
// outer pixels), the buffer's size taken at draw time. With the larger y at the top, sign is -1
// and the axis is mapped as the negated values from -high to -low.
struct WorldWindow {
    bool set = false; // until a window is set, world coordinates are pixel coordinates
    double originX = 0.0;
    double spanX = 1.0;
    double signY = 1.0;
    double originY = 0.0;
    double spanY = 1.0;
};

extern WorldWindow worldWindow;

// Where a world point falls on the frame buffer at its current size, in unrounded pixel
// coordinates: pixel (i, j) holds the points within half a pixel of (i, j). Inline: every line
// end and every point goes through it.
inline PixelPoint worldToPixel(double x, double y) {
    const WorldWindow& window = worldWindow;
    if (!window.set) {
        return {x, y};
    }
    const FrameBuffer& buffer = frameBuffer();
    return {(x - window.originX) * static_cast<double>(buffer.width - 1) / window.spanX,
            (window.signY * y - window.originY) * static_cast<double>(buffer.height - 1) /
                window.spanY};
}

// The world point that falls on the unrounded pixel position (x, y): worldToPixel undone.
PixelPoint pixelToWorld(double x, double y);

// Forgets the window set last: world coordinates are pixel coordinates again.
void resetWorldWindow();
