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

// The buffer's fields as locals, not reloaded after each pixel (README, Performance).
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
constexpr int largestSteppedSize = largestFractionBufferSize;

// Where a line's pixels go: (major a, minor b) is pixels[a * majorStride + b * minorStride].
struct LineTarget {
    uint8_t* pixels;
    size_t majorStride, minorStride;
    uint8_t colour;
    void put(int a, int b) const {
        pixels[static_cast<size_t>(a) * majorStride + static_cast<size_t>(b) * minorStride] =
            colour;
    }
};

LineTarget lineTarget(FrameBuffer& buffer, bool steep, uint8_t colour) {
    size_t width = static_cast<size_t>(buffer.width);
    return {buffer.pixels.data(), steep ? width : 1, steep ? 1 : width, colour};
}

// Sets the interior pixels, a from first + step to last - step, at the minor coordinate held in
// fixed point: starting at fixed, plus delta per step. The caller bounds how far the fixed value
// may be from the double expression after k steps by k + slack units; where that cannot tell
// which pixel the double expression gives, exact(a) computes it. Each pixel is reached from the
// last by adding strides, the minor one a constant 1 for steep lines.
template <typename Exact>
void stepInterior(const LineTarget& target, int first, int last, int step, int64_t fixed,
                  int64_t delta, uint32_t slack, Exact exact) {
    // Undecided: a fraction within margin of a whole pixel, either side.
    const uint32_t margin = static_cast<uint32_t>(std::abs(last - first) - 1) + slack;
    const ptrdiff_t majorStep = step * static_cast<ptrdiff_t>(target.majorStride);
    const uint8_t colour = target.colour;
    auto run = [&](size_t minorStride) {
        uint8_t* major =
            target.pixels + (first + step) * static_cast<ptrdiff_t>(target.majorStride);
        for (int a = first + step; a != last; a += step, fixed += delta, major += majorStep) {
            bool decided = static_cast<uint32_t>(fixed) + margin >= 2 * margin;
            size_t minor = static_cast<size_t>(decided ? fixed >> fractionBits : exact(a));
            major[minor * minorStride] = colour;
        }
    };
    if (target.minorStride == 1) {
        run(1);
    } else {
        run(target.minorStride);
    }
}

// rasterise for a line whose ends are both wellInside: the same pixels, stored without checks.
// Between the ends the minor coordinate nearestOnBuffer(b0 + (a - a0) * slope) is stepped in
// fixed point from the first interior pixel: after k steps it is off the double expression by
// less than k + 2 units (truncation of the start and of the step, and the double's own rounding,
// under 2^-35 for coordinates below 2^15).
void rasteriseInside(FrameBuffer& buffer, double x0, double y0, double x1, double y1,
                     uint8_t colour) {
    double dx = x1 - x0, dy = y1 - y0;
    bool steep = std::fabs(dy) > std::fabs(dx);
    double slope = steep ? dx / dy : (dx == 0.0 ? 0.0 : dy / dx);
    double a0 = steep ? y0 : x0, b0 = steep ? x0 : y0;
    double a1 = steep ? y1 : x1, b1 = steep ? x1 : y1;
    const LineTarget target = lineTarget(buffer, steep, colour);
    int first = nearestOnBuffer(a0), last = nearestOnBuffer(a1);
    target.put(first, nearestOnBuffer(b0));
    target.put(last, nearestOnBuffer(b1));
    if (first == last) {
        return;
    }
    int step = first < last ? 1 : -1;
    auto along = [&](int a) { return nearestOnBuffer(b0 + (a - a0) * slope); };
    if (buffer.width <= largestSteppedSize && buffer.height <= largestSteppedSize) {
        double start = b0 + (first + step - a0) * slope + 0.5;
        stepInterior(target, first, last, step, static_cast<int64_t>(start * fixedOne),
                     static_cast<int64_t>(slope * step * fixedOne), 2, along);
        return;
    }
    for (int a = first + step; a != last; a += step) {
        target.put(a, along(a));
    }
}

bool insideBuffer(double x, double y, int width, int height) {
    return x >= -0.5 && x <= width - 0.5 && y >= -0.5 && y <= height - 0.5;
}

// The line's doubles, as the double mapping gives them, for the cases the fractions leave to it.
struct FractionLine {
    const FractionAxis& axisX;
    const FractionAxis& axisY;
    FractionPoint from, to;
    void drawAsDoubles(FrameBuffer& buffer, uint8_t colour) const {
        drawPixelLineOn(buffer, fractionPosition(axisX, from.x), fractionPosition(axisY, from.y),
                        fractionPosition(axisX, to.x), fractionPosition(axisY, to.y), colour);
    }
};

// nearestOnBuffer(b0 + (a - a0) * slope) of rasteriseInside, from the line's doubles.
struct DoubleMinor {
    const FractionAxis& major;
    const FractionAxis& minor;
    int64_t a0, b0, a1, b1;
    int operator()(int a) const {
        double fa0 = fractionPosition(major, a0), fb0 = fractionPosition(minor, b0);
        double slope = (fractionPosition(minor, b1) - fb0) / (fractionPosition(major, a1) - fa0);
        return nearestOnBuffer(fb0 + (a - fa0) * slope);
    }
};

// rasteriseInside for ends held as fractions, all wellInside. The ends' pixels are exact
// quotients. The interior is stepped from approximate doubles, numerator times inverse (within
// 2^-51 of each position, relatively) and the slope from them; against rasteriseInside's start
// and slope, whose ends and differences err by under 2^-36, that adds less than half a unit over
// the whole line, so its bound of k + 2 units grows by one.
void rasteriseFractions(FrameBuffer& buffer, const FractionLine& line, bool steep, uint8_t colour) {
    const FractionAxis& major = steep ? line.axisY : line.axisX;
    const FractionAxis& minor = steep ? line.axisX : line.axisY;
    int64_t a0 = steep ? line.from.y : line.from.x, b0 = steep ? line.from.x : line.from.y;
    int64_t a1 = steep ? line.to.y : line.to.x, b1 = steep ? line.to.x : line.to.y;
    const LineTarget target = lineTarget(buffer, steep, colour);
    int first = fractionPixel(major, a0), last = fractionPixel(major, a1);
    target.put(first, fractionPixel(minor, b0));
    target.put(last, fractionPixel(minor, b1));
    if (first == last) {
        return;
    }
    int step = first < last ? 1 : -1;
    if (b1 == b0) {
        // Parallel to the major axis: the slope is 0 in doubles too, every pixel the ends' minor.
        int b = fractionPixel(minor, b0);
        for (int a = first + step; a != last; a += step) {
            target.put(a, b);
        }
        return;
    }
    // Positions plus a half: a0 + 0.5 and b0 + 0.5.
    double majorStart = static_cast<double>(a0) * major.inverse;
    double minorStart = static_cast<double>(b0) * minor.inverse;
    double slope = static_cast<double>(b1 - b0) * minor.inverse /
                   (static_cast<double>(a1 - a0) * major.inverse);
    double start = minorStart + (first + step + 0.5 - majorStart) * slope;
    stepInterior(target, first, last, step, static_cast<int64_t>(start * fixedOne),
                 static_cast<int64_t>(slope * step * fixedOne), 3,
                 DoubleMinor{major, minor, a0, b0, a1, b1});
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

void drawFractionLine(FrameBuffer& buffer, const FractionAxis& axisX, const FractionAxis& axisY,
                      FractionPoint from, FractionPoint to, uint8_t colour) {
    FractionLine line = {axisX, axisY, from, to};
    if (!fractionWellInside(axisX, from.x, buffer.width) ||
        !fractionWellInside(axisX, to.x, buffer.width) ||
        !fractionWellInside(axisY, from.y, buffer.height) ||
        !fractionWellInside(axisY, to.y, buffer.height)) {
        line.drawAsDoubles(buffer, colour);
        return;
    }
    // Steeper than 45 degrees on the buffer: |dy| / dY > |dx| / dX, in numerators below 2^33.
    int64_t acrossX = std::abs(to.x - from.x) * axisY.denominator;
    int64_t acrossY = std::abs(to.y - from.y) * axisX.denominator;
    if (acrossX == acrossY) {
        line.drawAsDoubles(buffer, colour); // 45 degrees or one point: as the doubles round it
        return;
    }
    rasteriseFractions(buffer, line, acrossY > acrossX, colour);
}
