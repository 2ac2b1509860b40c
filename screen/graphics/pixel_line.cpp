#include "pixel_line.h"

#include "frame_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

struct Segment {
    double x0, y0, x1, y1;
};

// One Liang-Barsky edge test: narrows [t0, t1] to where p * t <= q; false when it empties.
bool clipEdge(double p, double q, double& t0, double& t1) {
    if (p == 0.0) {
        return q >= 0.0;
    }
    double t = q / p;
    if (p < 0.0) {
        t0 = std::max(t0, t);
    } else {
        t1 = std::min(t1, t);
    }
    return t0 <= t1;
}

struct Box {
    double left, right, top, bottom;
};

// The part [t0, t1] of the segment from (x0, y0) along (dx, dy) that lies in the box.
bool clipRange(const Box& box, double x0, double y0, double dx, double dy, double& t0, double& t1) {
    t0 = 0.0;
    t1 = 1.0;
    return clipEdge(-dx, x0 - box.left, t0, t1) && clipEdge(dx, box.right - x0, t0, t1) &&
           clipEdge(-dy, y0 - box.top, t0, t1) && clipEdge(dy, box.bottom - y0, t0, t1);
}

// Clips the segment to the rectangle the buffer's pixels cover and tells which ends were cut.
// Each clipped end is measured from the nearer original end, so a line with one end near the
// buffer is exact however far away the other end lies.
bool clipToBuffer(Segment& s, int width, int height, bool& startCut, bool& endCut) {
    Box box = {-0.5, width - 0.5, -0.5, height - 0.5};
    double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    double t0 = 0.0, t1 = 1.0, u0 = 0.0, u1 = 1.0;
    if (!clipRange(box, s.x0, s.y0, dx, dy, t0, t1)) {
        return false;
    }
    if (!clipRange(box, s.x1, s.y1, -dx, -dy, u0, u1)) {
        u0 = 1.0 - t1;
        u1 = 1.0 - t0;
    }
    startCut = t0 > 0.0;
    endCut = t1 < 1.0;
    Segment c = s;
    if (startCut) {
        c.x0 = t0 <= 0.5 ? s.x0 + t0 * dx : s.x1 - u1 * dx;
        c.y0 = t0 <= 0.5 ? s.y0 + t0 * dy : s.y1 - u1 * dy;
    }
    if (endCut) {
        c.x1 = u0 <= 0.5 ? s.x1 - u0 * dx : s.x0 + t1 * dx;
        c.y1 = u0 <= 0.5 ? s.y1 - u0 * dy : s.y0 + t1 * dy;
    }
    // Keep the rounding of the products from stepping outside the box.
    c.x0 = std::clamp(c.x0, box.left, box.right);
    c.x1 = std::clamp(c.x1, box.left, box.right);
    c.y0 = std::clamp(c.y0, box.top, box.bottom);
    c.y1 = std::clamp(c.y1, box.top, box.bottom);
    s = c;
    return true;
}

// The buffer's pixels held in locals: a byte store may alias anything, so reading them through
// the buffer would reload its fields after every pixel.
struct PixelTarget {
    uint8_t* pixels;
    int width, height;
};

// Sets one pixel; the rasteriser's indices may touch the far edge, so it checks.
inline void putPixel(const PixelTarget& target, int x, int y, uint8_t colour) {
    if (x >= 0 && y >= 0 && x < target.width && y < target.height) {
        target.pixels[static_cast<size_t>(y) * static_cast<size_t>(target.width) +
                      static_cast<size_t>(x)] = colour;
    }
}

// Rounds a coordinate of the clipped line, which is never below -0.5, so truncation is floor.
inline int nearestOnBuffer(double p) {
    return static_cast<int>(p + 0.5);
}

// Walks the major axis from end to end; the minor coordinate is the clipped line's, rounded.
// An end that was not clipped away keeps the pixel holding it. The clipped ends lie within half
// a pixel of the buffer, so every index here is small.
void rasterise(FrameBuffer& buffer, const Segment& s, double slope, bool steep, bool startCut,
               bool endCut, uint8_t colour) {
    const PixelTarget target = {buffer.pixels.data(), buffer.width, buffer.height};
    int majorSize = steep ? buffer.height : buffer.width;
    double a0 = steep ? s.y0 : s.x0, b0 = steep ? s.x0 : s.y0;
    double a1 = steep ? s.y1 : s.x1, b1 = steep ? s.x1 : s.y1;
    int first = nearestOnBuffer(a0), last = nearestOnBuffer(a1);
    if (first == majorSize && last == majorSize) {
        return; // only touches the buffer's far edge, which belongs to no pixel
    }
    first = std::min(first, majorSize - 1);
    last = std::min(last, majorSize - 1);
    auto put = [&](int a, int minor) {
        putPixel(target, steep ? minor : a, steep ? a : minor, colour);
    };
    auto along = [&](int a) { return nearestOnBuffer(b0 + (a - a0) * slope); };
    if (first == last) {
        put(first, !startCut ? nearestOnBuffer(b0) : !endCut ? nearestOnBuffer(b1) : along(first));
        if (!endCut) {
            put(last, nearestOnBuffer(b1));
        }
        return;
    }
    // The end pixels first and last, so the loop between them has no tests of its own.
    int step = first < last ? 1 : -1;
    put(first, startCut ? along(first) : nearestOnBuffer(b0));
    for (int a = first + step; a != last; a += step) {
        put(a, along(a));
    }
    put(last, endCut ? along(last) : nearestOnBuffer(b1));
}

// A coordinate from which every index the rasteriser rounds lies on the buffer, with a margin
// for the rounding of the interpolation between the ends.
inline bool wellInside(double p, int size) {
    return p >= -0.25 && p <= static_cast<double>(size) - 0.75;
}

// Fixed-point minor coordinates: the integer part is the pixel, the low 32 bits its fraction.
constexpr int fractionBits = 32;
constexpr double fixedOne = 4294967296.0; // 2^fractionBits
// Buffers up to this size keep every coordinate below 2^15, which the error bound below needs.
constexpr int largestSteppedSize = 1 << 15;

// The minor coordinate nearestOnBuffer(b0 + (a - a0) * slope) gives each interior pixel, for a
// from first + step to last - step, set by put. Stepped in fixed point from the first one: after
// k steps it is off the double expression by less than k + 2 units (truncation of the start and
// of the step, and the double's own rounding, under 2^-35 for coordinates below 2^15). Where that
// bound cannot tell which pixel the double gives, the double expression itself decides.
template <typename Put>
void stepInterior(double a0, double b0, double slope, int first, int last, int step, Put put) {
    auto exact = [&](int a) { return nearestOnBuffer(b0 + (a - a0) * slope); };
    int interior = std::abs(last - first) - 1;
    int a = first + step;
    int64_t fixed = static_cast<int64_t>((b0 + (a - a0) * slope + 0.5) * fixedOne);
    const int64_t delta = static_cast<int64_t>(slope * step * fixedOne);
    // Undecided: a fraction within margin of a whole pixel, either side.
    const uint32_t margin = static_cast<uint32_t>(interior) + 2;
    for (; a != last; a += step, fixed += delta) {
        bool decided = static_cast<uint32_t>(fixed) + margin >= 2 * margin;
        put(a, decided ? static_cast<int>(fixed >> fractionBits) : exact(a));
    }
}

// rasterise for a line whose ends are both wellInside: the same pixels, stored without checks.
void rasteriseInside(FrameBuffer& buffer, double x0, double y0, double x1, double y1,
                     uint8_t colour) {
    double dx = x1 - x0, dy = y1 - y0;
    bool steep = std::fabs(dy) > std::fabs(dx);
    double slope = steep ? dx / dy : (dx == 0.0 ? 0.0 : dy / dx);
    double a0 = steep ? y0 : x0, b0 = steep ? x0 : y0;
    double a1 = steep ? y1 : x1, b1 = steep ? x1 : y1;
    // Index of (major a, minor b): a * majorStride + b * minorStride.
    size_t width = static_cast<size_t>(buffer.width);
    size_t majorStride = steep ? width : 1, minorStride = steep ? 1 : width;
    uint8_t* pixels = buffer.pixels.data();
    auto put = [&](int a, int b) {
        pixels[static_cast<size_t>(a) * majorStride + static_cast<size_t>(b) * minorStride] =
            colour;
    };
    int first = nearestOnBuffer(a0), last = nearestOnBuffer(a1);
    put(first, nearestOnBuffer(b0));
    put(last, nearestOnBuffer(b1));
    if (first == last) {
        return;
    }
    int step = first < last ? 1 : -1;
    if (buffer.width <= largestSteppedSize && buffer.height <= largestSteppedSize) {
        stepInterior(a0, b0, slope, first, last, step, put);
        return;
    }
    for (int a = first + step; a != last; a += step) {
        put(a, nearestOnBuffer(b0 + (a - a0) * slope));
    }
}

bool insideBuffer(double x, double y, int width, int height) {
    return x >= -0.5 && x <= width - 0.5 && y >= -0.5 && y <= height - 0.5;
}

} // namespace

void drawPixelLine(double x0, double y0, double x1, double y1, uint8_t colour) {
    drawPixelLineOn(frameBuffer(), x0, y0, x1, y1, colour);
}

void drawPixelLineOn(FrameBuffer& buffer, double x0, double y0, double x1, double y1,
                     uint8_t colour) {
    // Map lines lie on the buffer: no clipping, no test per pixel.
    if (wellInside(x0, buffer.width) && wellInside(x1, buffer.width) &&
        wellInside(y0, buffer.height) && wellInside(y1, buffer.height)) {
        rasteriseInside(buffer, x0, y0, x1, y1, colour);
        return;
    }
    Segment s = {x0, y0, x1, y1};
    double dx = x1 - x0, dy = y1 - y0;
    // Ends or lengths beyond the range of doubles cannot be clipped; they draw nothing.
    if (!std::isfinite(dx) || !std::isfinite(dy) || buffer.width <= 0 || buffer.height <= 0) {
        return;
    }
    bool startCut = false, endCut = false;
    // Most lines lie wholly on the buffer and need no clipping.
    bool inside = insideBuffer(x0, y0, buffer.width, buffer.height) &&
                  insideBuffer(x1, y1, buffer.width, buffer.height);
    if (!inside && !clipToBuffer(s, buffer.width, buffer.height, startCut, endCut)) {
        return;
    }
    bool steep = std::fabs(dy) > std::fabs(dx);
    double slope = steep ? dx / dy : (dx == 0.0 ? 0.0 : dy / dx);
    rasterise(buffer, s, slope, steep, startCut, endCut, colour);
}
