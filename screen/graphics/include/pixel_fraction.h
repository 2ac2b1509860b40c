#pragma once
// Buffer positions held exactly, as fractions: on an axis of denominator d a position p is kept
// as the integer numerator n of p + 0.5 = n / d, so the pixel holding p is the quotient n / d.
// Whole and half world units under a window of whole numbers map to such numerators with integer
// arithmetic alone (world_window.h). Every decision the double mapping makes from the same point
// comes out the same: a fraction over d <= 2^17 lies on a rounding or buffer boundary or at least
// 1 / (4 d) >= 2^-19 from it, while the doubles of positions below 2^15 are off by under 2^-37.
// The arithmetic alone, of no buffer and no window: the whole window (world_window.h) and the
// lines and points of the drawing (pixel_line.h) are made of it.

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
inline uint64_t fractionQuotient(const FractionAxis& axis, int64_t numerator) {
    WideWord product = WideWord{static_cast<uint64_t>(numerator)} * axis.reciprocal;
    return static_cast<uint64_t>(product >> 64);
}

inline int fractionPixel(const FractionAxis& axis, int64_t numerator) {
    return static_cast<int>(fractionQuotient(axis, numerator));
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
