#include "text_stamp.h"

#include "frame_buffer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// Texts of up to this many rows of one word each are set by straight-line code.
constexpr size_t unrolledRows = 16;
// A words' end past every buffer: the words are never set.
constexpr ptrdiff_t unplaceable = PTRDIFF_MAX / 2;

// The mask of each row's ink, a byte per column from the box's left edge.
std::vector<uint8_t> inkRows(const TextStamp& stamp, int columns) {
    std::vector<uint8_t> ink(static_cast<size_t>(columns) * static_cast<size_t>(stamp.rows));
    for (size_t i = 0; i < stamp.offsets.size(); i += 2) {
        size_t row = static_cast<size_t>(stamp.offsets[i + 1] - stamp.minY);
        size_t column = static_cast<size_t>(stamp.offsets[i] - stamp.minX);
        ink[row * static_cast<size_t>(columns) + column] = 0xFF;
    }
    return ink;
}

inline void blendWord(uint8_t* at, const StampBytes& keep, const StampBytes& ink) {
    StampBytes bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    bytes = (bytes & keep) | ink;
    std::memcpy(at, &bytes, sizeof bytes);
}

template <size_t... Row>
void blendRows(uint8_t* first, size_t width, const TextStamp& stamp, std::index_sequence<Row...>) {
    const StampBytes* keep = stamp.keep.data();
    const StampBytes* ink = stamp.ink.data();
    (blendWord(first + Row * width, keep[Row], ink[Row]), ...);
}

template <size_t Rows> void blendFixedRows(uint8_t* first, size_t width, const TextStamp& stamp) {
    blendRows(first, width, stamp, std::make_index_sequence<Rows>{});
}

template <size_t... Rows>
constexpr std::array<StampBlend, sizeof...(Rows)> rowBlends(std::index_sequence<Rows...>) {
    return {blendFixedRows<Rows>...};
}

// By the number of rows, 0 to unrolledRows.
constexpr std::array<StampBlend, unrolledRows + 1> fixedRowBlends =
    rowBlends(std::make_index_sequence<unrolledRows + 1>{});

void blendAnyRows(uint8_t* first, size_t width, const TextStamp& stamp) {
    for (int row = 0; row < stamp.rows; ++row, first += width) {
        for (int word = 0; word < stamp.rowWords; ++word) {
            size_t at = static_cast<size_t>(row * stamp.rowWords + word);
            blendWord(first + word * stampWordWidth, stamp.keep[at], stamp.ink[at]);
        }
    }
}

void colourWords(TextStamp& stamp, const std::vector<uint8_t>& mask, uint8_t colour) {
    stamp.keep.assign(mask.size() / stampWordWidth, StampBytes{});
    stamp.ink.assign(mask.size() / stampWordWidth, StampBytes{});
    for (size_t word = 0; word < stamp.keep.size(); ++word) {
        StampBytes ink;
        std::memcpy(&ink, &mask[word * stampWordWidth], sizeof ink);
        stamp.keep[word] = ~ink;
        stamp.ink[word] = ink & colour;
    }
    stamp.inkColour = colour;
}

} // namespace

void fitTextStamp(TextStamp& stamp, int width, int height, uint8_t colour) {
    if (stamp.fittedWidth == width && stamp.fittedHeight == height && stamp.inkColour == colour) {
        return;
    }
    stamp.fittedWidth = width;
    stamp.fittedHeight = height;
    bool inked = !stamp.offsets.empty();
    stamp.rows = inked ? stamp.maxY - stamp.minY + 1 : 0;
    int span = inked ? stamp.maxX - stamp.minX + 1 : 0;
    stamp.rowWords = (span + stampWordWidth - 1) / stampWordWidth;
    colourWords(stamp, inkRows(stamp, stamp.rowWords * stampWordWidth), colour);
    bool fixed = stamp.rowWords == 1 && static_cast<size_t>(stamp.rows) <= unrolledRows;
    stamp.blend = fixed ? fixedRowBlends[static_cast<size_t>(stamp.rows)] : blendAnyRows;
    stamp.leftLow = -stamp.minX;
    stamp.topLow = -stamp.minY;
    int leftSpan = width - 1 - stamp.maxX - stamp.leftLow;
    int topSpan = height - 1 - stamp.maxY - stamp.topLow;
    stamp.leftSpan = static_cast<unsigned>(std::max(leftSpan, 0));
    stamp.topSpan = static_cast<unsigned>(std::max(topSpan, 0));
    stamp.boxOffset = ptrdiff_t{stamp.minY} * width + stamp.minX;
    stamp.wordsEnd = ptrdiff_t{stamp.maxY} * width + stamp.minX + stamp.rowWords * stampWordWidth;
    if (leftSpan < 0 || topSpan < 0) {
        stamp.wordsEnd = unplaceable; // ink wider or taller than the buffer: pixel by pixel
    }
}

void stampClippedText(const TextStamp& stamp, int left, int top, uint8_t colour) {
    FrameBuffer& buffer = frameBuffer();
    const unsigned width = static_cast<unsigned>(buffer.width);
    const unsigned height = static_cast<unsigned>(buffer.height);
    uint8_t* pixels = buffer.pixels.data();
    if (!framePixelsHeld()) {
        return;
    }
    // A place off the buffer wraps round to a large unsigned value.
    for (size_t i = 0; i < stamp.offsets.size(); i += 2) {
        unsigned x = static_cast<unsigned>(left + stamp.offsets[i]);
        unsigned y = static_cast<unsigned>(top + stamp.offsets[i + 1]);
        if (x < width && y < height) {
            pixels[size_t{y} * width + x] = colour;
        }
    }
}
