#pragma once
// The world window's mapping onto the frame buffer, shared by the drawing operations and read
// by tests.

#include "frame_buffer.h"
#include "pixel_fraction.h"

#include <cstdint>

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
// integers (WholeAxis, below): a change here is a change there.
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

// Windows of map units have whole edges well inside these bounds. A whole axis has the
// denominator twice its span, so the span's bound must keep to the fractions' bound.
inline constexpr int64_t largestWholeSpan = int64_t{1} << 16;
inline constexpr int64_t largestWholeOrigin = int64_t{1} << 16;
static_assert(2 * largestWholeSpan <= largestFractionDenominator,
              "a whole window's denominator exceeds the bound the exact decisions rely on");

// One axis of the world window's map in whole numbers, for a window whose origin and span are
// whole: a value of h half units has the numerator (sign * h - 2 origin) * (size - 1) + span
// over 2 span, that is h * halfScale + offset, prepared for one buffer size. It is
// worldToPixel's map multiplied out over that denominator.
struct WholeAxis {
    int64_t sign = 1;
    int64_t twiceOrigin = 0;
    int64_t span = 1;
    FractionAxis fraction = fractionAxis(2);
    int size = -1; // the size halfScale and offset are for; -1: none yet
    int64_t halfScale = 0, offset = 0;
};

// The world window in whole numbers, kept beside it whenever the window or the view changes.
struct WholeWindow {
    bool whole = false; // origins and spans whole, within largestWholeOrigin and largestWholeSpan
    WholeAxis x, y;
};
extern WholeWindow wholeWindow;

// Prepares the whole axes for a buffer of this size; false when the window is not whole or the
// buffer is empty or larger than largestFractionBufferSize.
bool prepareWholeWindow(int width, int height);

// The window maps exactly onto this buffer, its axes prepared for its size. A buffer without
// pixels (a picture wanted as vectors alone) is refused here, so that the exact path never needs
// a test of its own for it; the axes depend on the size alone, so they stay prepared across it.
inline bool wholeWindowOnto(const FrameBuffer& buffer) {
    const WholeWindow& window = wholeWindow;
    return window.whole && !buffer.pixels.empty() &&
           ((buffer.width == window.x.size && buffer.height == window.y.size) ||
            prepareWholeWindow(buffer.width, buffer.height));
}

// The numerator of a value in half units on a prepared axis; exact below 2^32 halves.
inline int64_t halfNumerator(const WholeAxis& axis, int64_t halves) {
    return halves * axis.halfScale + axis.offset;
}

// A point given in half units, on the window's prepared axes.
inline FractionPoint wholeWindowPoint(int64_t halfX, int64_t halfY) {
    return {halfNumerator(wholeWindow.x, halfX), halfNumerator(wholeWindow.y, halfY)};
}
