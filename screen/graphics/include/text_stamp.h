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

// Blends a stamp's words (each word's keep, then its ink) into rows width bytes apart from its
// box's top left at first.
using StampBlend = void (*)(uint8_t* first, size_t width, const StampBytes* words);

struct TextStamp {
    std::vector<int> offsets;                     // x, y pairs of the ink in row order
    int minX = 0, minY = 0, maxX = -1, maxY = -1; // the box of the offsets; empty when none
    // The box's rows as words from its left edge, rowWords a row, for the buffer fitted (its
    // pixels and size; none yet at first), in the colour inkColour: for each word the bytes it
    // keeps, then its ink, side by side for the blend's one pointer.
    uint8_t* fittedPixels = nullptr;
    int fittedWidth = 0, fittedHeight = 0;
    int rows = 0, rowWords = 0;
    std::vector<size_t> rowStarts; // the first offset of each row of the box, and the end
    uint8_t inkColour = 0;
    std::vector<StampBytes> words;
    // A text at most 8 bytes wide: its rows two to a word, each row's first 8 bytes, keep then
    // ink for each pair; empty for a wider one.
    std::vector<StampBytes> pairs;
    // The blend of the words (of the pairs, where there are pairs) for this many rows of one
    // word; none for more.
    StampBlend blend = nullptr;
    // A top left leftLow + 0 to leftSpan across and topLow + 0 to topSpan down keeps the ink on
    // that buffer and every word's bytes in it; the box's top left lies boxOffset bytes past it.
    // Where no place does, topLow is unplaceable.
    int leftLow = 0, topLow = 0;
    unsigned leftSpan = 0, topSpan = 0;
    ptrdiff_t boxOffset = 0;
};

// A topLow that no top left within 2^30 pixels of the buffer passes: its distance from them wraps
// round to 2^31 or more.
inline constexpr int unplaceable = -(1 << 30) - (1 << 30);

// The stamp of the text in the current font and size, in colour, fitted to the frame buffer, as
// drawFontText would set it; false when it would not (no font, no pixels, a text too large for
// its cache) or a vector sink wants the text too, and the caller draws with drawFontText.
bool makeTextStamp(const char* text, uint8_t colour, TextStamp& stamp);
// The words of a fitted stamp without a blend of its own blended, rows width bytes apart from
// its box's top left at first.
void blendStampRows(uint8_t* first, size_t width, const TextStamp& stamp);
// Makes the words for the buffer in this colour; nothing when they are made already.
void fitTextStamp(TextStamp& stamp, FrameBuffer& buffer, uint8_t colour);
// The ink, clipped to the buffer, of a stamp partly or wholly off it, or not fitted to it: rows
// on the buffer by words where the stamp is fitted, the rest pixel by pixel.
void stampClippedText(const TextStamp& stamp, int left, int top);

// The words that the stamp's blend takes.
inline const StampBytes* stampBlendWords(const TextStamp& stamp) {
    return stamp.pairs.empty() ? stamp.words.data() : stamp.pairs.data();
}

// Whether the stamp's words are for the frame buffer as it is: stampText asks it every time, a
// pass of stampFittedText once before it.
inline bool stampFitted(const TextStamp& stamp) {
    const FrameBuffer& buffer = frameBuffer();
    return buffer.pixels.data() == stamp.fittedPixels && buffer.width == stamp.fittedWidth &&
           buffer.height == stamp.fittedHeight;
}

// Sets the stamp's ink with its top left at pixel (left, top), within 2^30 pixels of the buffer,
// in its colour, for a stamp stampFitted holds for, the buffer unchanged since. Where the place
// keeps the words on the buffer they are set: a word's bytes beyond the ink, past a row's end
// among them, are written back as they were. Inline: a map's labels are a call each to the
// words' blend alone.
inline void stampFittedText(const TextStamp& stamp, int left, int top) {
    // Unsigned, so a place before the low edge wraps round past the span.
    if (static_cast<unsigned>(left) - static_cast<unsigned>(stamp.leftLow) > stamp.leftSpan ||
        static_cast<unsigned>(top) - static_cast<unsigned>(stamp.topLow) > stamp.topSpan) {
        stampClippedText(stamp, left, top);
        return;
    }
    // The top left itself may lie off the buffer; only the sum with each offset is an index.
    ptrdiff_t origin = ptrdiff_t{top} * stamp.fittedWidth + left + stamp.boxOffset;
    uint8_t* first = stamp.fittedPixels + origin;
    if (stamp.blend == nullptr) {
        blendStampRows(first, static_cast<size_t>(stamp.fittedWidth), stamp);
        return;
    }
    stamp.blend(first, static_cast<size_t>(stamp.fittedWidth), stampBlendWords(stamp));
}

// stampFittedText on the buffer as it is, clipped where the stamp is not fitted to it.
inline void stampText(const TextStamp& stamp, int left, int top) {
    if (!stampFitted(stamp)) {
        stampClippedText(stamp, left, top);
        return;
    }
    stampFittedText(stamp, left, top);
}
