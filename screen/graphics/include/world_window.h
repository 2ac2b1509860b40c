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
// end and every point goes through it. The whole-unit drawing has the same map multiplied out in
// integers (WholeAxis, pixel_fraction.h): a change here is a change there.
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

// Zoom and pan: a view that shows part of the asked window across the whole buffer, the same
// scale on both axes; the program's window stays as it asked. Changes take effect at once and
// last until resetView, which the mode switch calls.
inline constexpr double smallestViewSpan = 64; // world units across, the deepest zoom
bool viewIsWhole();
void resetView();
// Scales the view by factor (above 1 zooms in) about the buffer position (x, y), which keeps
// its world point; never past the whole window nor below smallestViewSpan across; zooming out
// to the whole window is the whole view again. True when the view changed.
bool zoomView(double pixelX, double pixelY, double factor);
// Moves the picture by (dx, dy) pixels under a fixed window, as far as the window's centre stays
// over the asked window. True when the view changed.
bool moveView(double pixelDx, double pixelDy);
