#pragma once
// Whole-unit lines, points and text places for a pass over many of them, each mapped inline onto
// the buffer: no call per figure but the exact line's. The same pixels as lineToWorld,
// plotWorldPoint and the text place of drawFontText in whole units, while wholeDrawingReady
// holds; the current position and colour are the caller's to set when it is done.

#include "frame_buffer.h"
#include "pixel_line.h"
#include "screen.h"
#include "text_stamp.h"
#include "world_window.h"

#include <cstddef>
#include <cstdint>

// The buffer holds pixels, no vector sink wants the figures, and the window is whole on the
// buffer, its axes prepared for its size: asked once before a pass.
bool wholeDrawingReady();
// The vector sink while no buffer holds pixels, for a pass that hands it the figures directly
// (its whole lines, its points); nullptr otherwise, where the operations report to it.
const VectorSink* vectorPassSink();

inline void drawWholeLine(FrameBuffer& buffer, int x0, int y0, int x1, int y1, uint8_t colour) {
    drawFractionLine(buffer, wholeWindow.x.fraction, wholeWindow.y.fraction,
                     wholeWindowPoint(2 * int64_t{x0}, 2 * int64_t{y0}),
                     wholeWindowPoint(2 * int64_t{x1}, 2 * int64_t{y1}), colour);
}

inline void plotWholePoint(FrameBuffer& buffer, int x, int y, uint8_t colour) {
    plotFractionPoint(buffer, wholeWindow.x.fraction, wholeWindow.y.fraction,
                      wholeWindowPoint(2 * int64_t{x}, 2 * int64_t{y}), colour);
}

// The pixel holding the midpoint of two whole points, a text's top left there; false when it lies
// off the buffer, where drawFontText places text by the doubles instead.
inline bool wholeMidpointPixel(const FrameBuffer& buffer, int x0, int y0, int x1, int y1, int& left,
                               int& top) {
    return fractionPointPixel(wholeWindow.x.fraction, wholeWindow.y.fraction,
                              wholeWindowPoint(int64_t{x0} + x1, int64_t{y0} + y1), buffer.width,
                              buffer.height, left, top);
}

// A fitted stamp set at the midpoints of whole points, prepared for a pass. On each axis a
// midpoint's sum of halves s has the numerator s * halfScale + offset; the numerators from the
// first place that keeps the words on the buffer, its pixel on it too, count of them, are the
// places here, shifted by the bias to start at 0, so that one compare an axis places the text.
struct WholeStamp {
    int64_t biasX = 0, biasY = 0;    // the axis's offset less the first place's numerator
    uint64_t countX = 0, countY = 0; // none: every place is left to the caller
    uint8_t* first = nullptr;        // the box's top left for the text at the first place
    size_t width = 0;                // the buffer's
    const StampBytes* words = nullptr;
    StampBlend blend = nullptr;
};

// The stamp, stampFitted to the buffer under a window wholeWindowOnto it, prepared for its
// midpoints; no place where the stamp has no blend of its own.
WholeStamp wholeStamp(const TextStamp& stamp, const FrameBuffer& buffer);

// Sets the stamp with its text's top left at the pixel of the midpoint of two whole points, as
// stampFittedText there does; false, with nothing set, where the place is not one prepared.
inline bool stampWholeMidpoint(const WholeStamp& stamp, int x0, int y0, int x1, int y1) {
    // Unsigned, so a numerator before the first place wraps round past the count.
    auto x = static_cast<uint64_t>((int64_t{x0} + x1) * wholeWindow.x.halfScale + stamp.biasX);
    auto y = static_cast<uint64_t>((int64_t{y0} + y1) * wholeWindow.y.halfScale + stamp.biasY);
    if (x >= stamp.countX || y >= stamp.countY) {
        return false;
    }
    // From 0, the quotients are the pixels from the first place.
    size_t left = fractionQuotient(wholeWindow.x.fraction, static_cast<int64_t>(x));
    size_t top = fractionQuotient(wholeWindow.y.fraction, static_cast<int64_t>(y));
    stamp.blend(stamp.first + top * stamp.width + left, stamp.width, stamp.words);
    return true;
}
