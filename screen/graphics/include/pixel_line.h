#pragma once
// Points and one-pixel lines in real pixel coordinates, or held exactly as fractions
// (pixel_fraction.h), clipped to the frame buffer.

#include "frame_buffer.h"
#include "pixel_fraction.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// Sets the pixel holding (x, y); nothing when it lies off the buffer or is not finite. Pixel i
// holds the coordinates from i - 0.5 up to, not including, i + 0.5; the sum p + 0.5 is never
// negative here, so the cast rounds down. Inline: every thing of a map is one call.
inline void plotPixelAt(double x, double y, uint8_t colour) {
    FrameBuffer& buffer = frameBuffer();
    if (!(x >= -0.5 && x < static_cast<double>(buffer.width) - 0.5 && y >= -0.5 &&
          y < static_cast<double>(buffer.height) - 0.5)) {
        return;
    }
    int column = std::min(static_cast<int>(x + 0.5), buffer.width - 1);
    int row = std::min(static_cast<int>(y + 0.5), buffer.height - 1);
    buffer.pixels[static_cast<size_t>(row) * static_cast<size_t>(buffer.width) +
                  static_cast<size_t>(column)] = colour;
}

// Sets, for each column (or row, when the line is steeper than 45 degrees) the line crosses on
// the buffer, the pixel nearest the line; an end inside the buffer sets the pixel holding it.
// Ends far outside cost nothing: the line is clipped in reals first. With one end near the buffer
// the clipped part is exact; with both far off, its place is as exact as doubles allow (well
// within a pixel while the ends lie within 1e12 pixels).
void drawPixelLine(double x0, double y0, double x1, double y1, uint8_t colour);
// The same on a buffer of the caller's.
void drawPixelLineOn(FrameBuffer& buffer, double x0, double y0, double x1, double y1,
                     uint8_t colour);

// drawPixelLineOn for ends held as fractions (numerators below 2^48): the same pixels, from
// integer arithmetic and one division where the ends lie on the buffer.
void drawFractionLine(FrameBuffer& buffer, const FractionAxis& axisX, const FractionAxis& axisY,
                      FractionPoint from, FractionPoint to, uint8_t colour);

// plotPixelAt for a position held as a fraction.
inline void plotFractionPoint(FrameBuffer& buffer, const FractionAxis& axisX,
                              const FractionAxis& axisY, FractionPoint at, uint8_t colour) {
    int column = 0, row = 0;
    if (fractionPointPixel(axisX, axisY, at, buffer.width, buffer.height, column, row)) {
        buffer.pixels[static_cast<size_t>(row) * static_cast<size_t>(buffer.width) +
                      static_cast<size_t>(column)] = colour;
    }
}
