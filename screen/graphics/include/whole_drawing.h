#pragma once
// Whole-unit lines, points and text places for a pass over many of them, each mapped inline onto
// the buffer: no call per figure but the exact line's. The same pixels as lineToWorld,
// plotWorldPoint and the text place of drawFontText in whole units, while wholeDrawingReady
// holds; the current position and colour are the caller's to set when it is done.

#include "frame_buffer.h"
#include "pixel_line.h"
#include "screen.h"
#include "world_window.h"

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
