#pragma once
// A text's pixels in one font and size, made once, set anywhere on the frame buffer: each row of
// its ink as 16-byte words blended into the buffer's row, so a label costs a store per row, not
// one per pixel. drawFontText sets its cached texts through the same stamps.

#include "frame_buffer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Sixteen pixels of a row; a GNU vector, so one load, blend and store on any target.
using StampBytes = uint8_t __attribute__((vector_size(16)));
inline constexpr int stampWordWidth = 16;

struct TextStamp;
// Blends a stamp's words into rows width bytes apart from its box's top left at first.
using StampBlend = void (*)(uint8_t* first, size_t width, const TextStamp& stamp);

struct TextStamp {
    std::vector<int> offsets;                     // x, y pairs of the ink, from the top left
    int minX = 0, minY = 0, maxX = -1, maxY = -1; // the box of the offsets; empty when none
    // The box's rows as words from its left edge, rowWords a row, for a buffer of the size
    // fitted (0: not made yet), in the colour inkColour: the bytes a word keeps, and its ink.
    int fittedWidth = 0, fittedHeight = 0;
    int rows = 0, rowWords = 0;
    uint8_t inkColour = 0;
    std::vector<StampBytes> keep, ink;
    StampBlend blend = nullptr; // the words' blend for this many rows and words
    // A top left leftLow + 0 to leftSpan across and topLow + 0 to topSpan down keeps the ink on
    // that buffer; the box's top left lies boxOffset bytes past it, the words' end wordsEnd.
    int leftLow = 0, topLow = 0;
    unsigned leftSpan = 0, topSpan = 0;
    ptrdiff_t boxOffset = 0, wordsEnd = 0;
};

// The stamp of the text in the current font and size, in colour, fitted to the frame buffer, as
// drawFontText would set it; false when it would not (no font, no pixels, a text too large for
// its cache) or a vector sink wants the text too, and the caller draws with drawFontText.
bool makeTextStamp(const char* text, uint8_t colour, TextStamp& stamp);
// Makes the words for a buffer of this size in this colour; nothing when they are made already.
void fitTextStamp(TextStamp& stamp, int width, int height, uint8_t colour);
// The ink pixel by pixel, clipped to the buffer: a stamp wholly or partly off it, or not fitted.
void stampClippedText(const TextStamp& stamp, int left, int top, uint8_t colour);

// Sets the stamp's ink with its top left at pixel (left, top), in its colour; the words must be
// fitted to the buffer. Ink wholly on the buffer, every word's bytes within it, is set by words:
// a word's bytes beyond the ink, past a row's end among them, are written back as they were.
// Inline: a map's labels are a call each to the words' blend alone.
inline void stampText(const TextStamp& stamp, int left, int top) {
    FrameBuffer& buffer = frameBuffer();
    // The top left itself may lie off the buffer; only the sum with each offset is an index.
    ptrdiff_t origin = ptrdiff_t{top} * buffer.width + left;
    // A stamp fitted to another height may pass the box's test; the words' end then does not.
    if (stamp.fittedWidth != buffer.width ||
        static_cast<unsigned>(left - stamp.leftLow) > stamp.leftSpan ||
        static_cast<unsigned>(top - stamp.topLow) > stamp.topSpan ||
        origin + stamp.wordsEnd > static_cast<ptrdiff_t>(buffer.pixels.size())) {
        stampClippedText(stamp, left, top, stamp.inkColour);
        return;
    }
    stamp.blend(buffer.pixels.data() + origin + stamp.boxOffset, static_cast<size_t>(buffer.width),
                stamp);
}
