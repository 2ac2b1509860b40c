#pragma once
// Buffer positions held exactly, as fractions: on an axis of denominator d a position p is kept
// as the integer numerator n of p + 0.5 = n / d, so the pixel holding p is the quotient n / d.
// Whole and half world units under a window of whole numbers map to such numerators with integer
// arithmetic alone (world_window.h). Every decision the double mapping makes from the same point
// comes out the same: a fraction over d <= 2^17 lies on a rounding or buffer boundary or at least
// 1 / (4 d) >= 2^-19 from it, while the doubles of positions below 2^15 are off by under 2^-37.
// All of the exact path is here: the graphics library's drawing and its tests use it, while the
// programs see only the whole-unit calls of screen.h and the drawing state only doubles.

#include "frame_buffer.h"

#include <cstddef>
#include <cstdint>

// The widest product of two 64-bit words; the x86-64 multiply gives its high word at once.
__extension__ using WideWord = unsigned __int128;

struct FractionAxis {
    int64_t denominator = 2; // twice the window's span on the axis
    uint64_t reciprocal = 0; // floor(2^64 / denominator) + 1: the quotient by one multiply
    double inverse = 0.5;    // 1 / denominator, rounded: approximate positions
};

inline constexpr int64_t largestFractionDenominator = int64_t{1} << 17;
// Buffers up to this size keep positions below 2^15, which the bound above needs.
inline constexpr int largestFractionBufferSize = 1 << 15;

inline constexpr FractionAxis fractionAxis(int64_t denominator) {
    return {denominator, ~uint64_t{0} / static_cast<uint64_t>(denominator) + 1,
            1.0 / static_cast<double>(denominator)};
}

// The pixel holding the position: floor(n / d) for 0 <= n < 2^40. The reciprocal is above 2^64 / d
// by less than 1, so the product errs by under n / 2^64 < 2^-24, less than the 1 / d that the
// fraction of n / d keeps from the next whole.
inline int fractionPixel(const FractionAxis& axis, int64_t numerator) {
    WideWord product = WideWord{static_cast<uint64_t>(numerator)} * axis.reciprocal;
    return static_cast<int>(static_cast<uint64_t>(product >> 64));
}

// The position as the double mapping has it: the one rounding of (n - d / 2) / d.
inline double fractionPosition(const FractionAxis& axis, int64_t numerator) {
    return static_cast<double>(numerator - axis.denominator / 2) /
           static_cast<double>(axis.denominator);
}

// A pixel of a buffer size pixels across holds it: -0.5 <= p < size - 0.5.
inline bool fractionOnBuffer(const FractionAxis& axis, int64_t numerator, int size) {
    return static_cast<uint64_t>(numerator) <
           static_cast<uint64_t>(axis.denominator) * static_cast<uint64_t>(size);
}

// A line end from which the rasteriser rounds only onto the buffer: -0.25 <= p <= size - 0.75,
// that is d <= 4 n <= (4 size - 1) d.
inline bool fractionWellInside(const FractionAxis& axis, int64_t numerator, int size) {
    uint64_t offset = static_cast<uint64_t>(4 * numerator - axis.denominator);
    return offset <= static_cast<uint64_t>(axis.denominator) * static_cast<uint64_t>(4 * size - 2);
}

// A buffer position held exactly: its numerators on the x and y fraction axes.
struct FractionPoint {
    int64_t x, y;
};

// The pixel holding the point, when a buffer of width by height pixels has one that does.
inline bool fractionPointPixel(const FractionAxis& axisX, const FractionAxis& axisY,
                               FractionPoint at, int width, int height, int& column, int& row) {
    if (!fractionOnBuffer(axisX, at.x, width) || !fractionOnBuffer(axisY, at.y, height)) {
        return false;
    }
    column = fractionPixel(axisX, at.x);
    row = fractionPixel(axisY, at.y);
    return true;
}

// Windows of map units have whole edges well inside these bounds. A whole axis has the
// denominator twice its span, so the span's bound must keep to the fractions' bound.
inline constexpr int64_t largestWholeSpan = int64_t{1} << 16;
inline constexpr int64_t largestWholeOrigin = int64_t{1} << 16;
static_assert(2 * largestWholeSpan <= largestFractionDenominator,
              "a whole window's denominator exceeds the bound the exact decisions rely on");

// One axis of the world window's map in whole numbers, for a window whose origin and span are
// whole: a value of h half units has the numerator (sign * h - 2 origin) * (size - 1) + span
// over 2 span, that is h * halfScale + offset, prepared for one buffer size. It is
// worldToPixel's map (world_window.h) multiplied out over that denominator.
struct WholeAxis {
    int64_t sign = 1;
    int64_t twiceOrigin = 0;
    int64_t span = 1;
    FractionAxis fraction = fractionAxis(2);
    int size = -1; // the size halfScale and offset are for; -1: none yet
    int64_t halfScale = 0, offset = 0;
};

// The world window in whole numbers, kept beside it by setWorldWindow and resetWorldWindow.
struct WholeWindow {
    bool whole = false; // origins and spans whole, within largestWholeOrigin and largestWholeSpan
    WholeAxis x, y;
};
extern WholeWindow wholeWindow;

// Sets the whole axes from the world window's own; not whole unless both axes are.
void setWholeWindow(double originX, double spanX, double signY, double originY, double spanY);

// Prepares the whole axes for a buffer of this size; false when the window is not whole, the
// buffer is empty or larger than largestFractionBufferSize, or it holds no pixels (a picture
// wanted as vectors alone), so that the exact path never needs a test of its own for those.
bool prepareWholeWindow(int width, int height);
// The buffer changed without its size: the next use prepares the axes again, or refuses.
void forgetWholeWindowBuffer();

// The window maps exactly onto this buffer, its axes prepared for it.
inline bool wholeWindowOnto(const FrameBuffer& buffer) {
    const WholeWindow& window = wholeWindow;
    return window.whole && ((buffer.width == window.x.size && buffer.height == window.y.size) ||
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

// The current position in half units, held while the last move gave it in whole or half units;
// the drawing state's doubles count only while it is not (currentWorldPosition).
struct HalfPosition {
    bool held;
    int64_t x, y;
};
extern HalfPosition halfPosition;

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
