#include "text_stamp.h"

#include "frame_buffer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace {

// Texts of up to this many rows of one word each are set by straight-line code.
constexpr size_t unrolledRows = 16;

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
void blendRows(uint8_t* first, size_t width, const StampBytes* words, std::index_sequence<Row...>) {
    (blendWord(first + Row * width, words[2 * Row], words[2 * Row + 1]), ...);
}

template <size_t Rows> void blendFixedRows(uint8_t* first, size_t width, const StampBytes* words) {
    blendRows(first, width, words, std::make_index_sequence<Rows>{});
}

template <size_t... Rows>
constexpr std::array<StampBlend, sizeof...(Rows)> rowBlends(std::index_sequence<Rows...>) {
    return {blendFixedRows<Rows>...};
}

// By the number of rows, 0 to unrolledRows.
constexpr std::array<StampBlend, unrolledRows + 1> fixedRowBlends =
    rowBlends(std::make_index_sequence<unrolledRows + 1>{});

// A text at most half a word wide is blended two rows to a word: each row's first half word,
// upper row low, as one word, and a last row of an odd count by its half alone.
inline void blendRowPair(uint8_t* upper, size_t width, const StampBytes& keep,
                         const StampBytes& ink) {
    uint64_t halves[2];
    std::memcpy(&halves[0], upper, sizeof halves[0]);
    std::memcpy(&halves[1], upper + width, sizeof halves[1]);
    StampBytes bytes = (std::bit_cast<StampBytes>(halves) & keep) | ink;
    std::memcpy(halves, &bytes, sizeof halves);
    std::memcpy(upper, &halves[0], sizeof halves[0]);
    std::memcpy(upper + width, &halves[1], sizeof halves[1]);
}

inline void blendHalfWord(uint8_t* at, const StampBytes& keep, const StampBytes& ink) {
    uint64_t bytes, kept, inked;
    std::memcpy(&bytes, at, sizeof bytes);
    std::memcpy(&kept, &keep, sizeof kept);
    std::memcpy(&inked, &ink, sizeof inked);
    bytes = (bytes & kept) | inked;
    std::memcpy(at, &bytes, sizeof bytes);
}

// One function a row count, the pairs and the half inline in it.
template <size_t Rows, typename Pairs = std::make_index_sequence<Rows / 2>> struct NarrowRows;
template <size_t Rows, size_t... Pair> struct NarrowRows<Rows, std::index_sequence<Pair...>> {
    static void blend(uint8_t* first, size_t width, const StampBytes* words) {
        (blendRowPair(first + 2 * Pair * width, width, words[2 * Pair], words[2 * Pair + 1]),
         ...);
        if constexpr (Rows % 2 == 1) {
            blendHalfWord(first + (Rows - 1) * width, words[Rows - 1], words[Rows]);
        }
    }
};

template <size_t... Rows>
constexpr std::array<StampBlend, sizeof...(Rows)> narrowBlends(std::index_sequence<Rows...>) {
    return {NarrowRows<Rows>::blend...};
}

constexpr std::array<StampBlend, unrolledRows + 1> narrowRowBlends =
    narrowBlends(std::make_index_sequence<unrolledRows + 1>{});

// The words' rows two to a word for blendNarrowRows: keep then ink for each pair of rows.
std::vector<StampBytes> pairRows(const TextStamp& stamp) {
    std::vector<StampBytes> pairs(2 * ((static_cast<size_t>(stamp.rows) + 1) / 2));
    for (size_t row = 0; row < static_cast<size_t>(stamp.rows); ++row) {
        for (size_t part = 0; part < 2; ++part) {
            // Row 2p + h to half h of pair p.
            std::memcpy(reinterpret_cast<uint8_t*>(&pairs[(row / 2) * 2 + part]) +
                            (row % 2) * sizeof(uint64_t),
                        &stamp.words[2 * row + part], sizeof(uint64_t));
        }
    }
    return pairs;
}

// The first of a word's bytes, up to all 16, as a mask.
StampBytes firstBytes(int count) {
    const StampBytes lanes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    return std::bit_cast<StampBytes>(lanes < static_cast<uint8_t>(count));
}

// Rows of one word cut at the right edge, the bytes shown of each word a mask.
using CutBlend = void (*)(uint8_t* first, size_t width, const StampBytes* words, StampBytes shown);

template <size_t... Row>
void blendCutRows(uint8_t* first, size_t width, const StampBytes* words, StampBytes shown,
                  std::index_sequence<Row...>) {
    (blendWord(first + Row * width, words[2 * Row] | ~shown, words[2 * Row + 1] & shown), ...);
}

template <size_t Rows>
void blendFixedCutRows(uint8_t* first, size_t width, const StampBytes* words, StampBytes shown) {
    blendCutRows(first, width, words, shown, std::make_index_sequence<Rows>{});
}

template <size_t... Rows>
constexpr std::array<CutBlend, sizeof...(Rows)> cutBlends(std::index_sequence<Rows...>) {
    return {blendFixedCutRows<Rows>...};
}

constexpr std::array<CutBlend, unrolledRows + 1> cutRowBlends =
    cutBlends(std::make_index_sequence<unrolledRows + 1>{});

// The box's rows from first to end, row first at the bytes from at, each row's ink within its
// first `columns` columns: those at the right of them lie past the buffer's edge. A column of
// words at a time, its bytes shown worked out once for all its rows.
void blendRowRange(uint8_t* at, size_t width, const TextStamp& stamp, int first, int end,
                   int columns) {
    const size_t rowWords = static_cast<size_t>(stamp.rowWords);
    for (size_t word = 0; word < rowWords; ++word) {
        int wordColumns = columns - static_cast<int>(word) * stampWordWidth;
        if (wordColumns <= 0) {
            return;
        }
        StampBytes shown = firstBytes(std::min(wordColumns, stampWordWidth));
        const StampBytes* words = stamp.words.data() + 2 * word;
        uint8_t* row = at + word * stampWordWidth;
        for (size_t index = static_cast<size_t>(first) * rowWords;
             index < static_cast<size_t>(end) * rowWords; index += rowWords, row += width) {
            blendWord(row, words[2 * index] | ~shown, words[2 * index + 1] & shown);
        }
    }
}

void colourWords(TextStamp& stamp, const std::vector<uint8_t>& mask, uint8_t colour) {
    stamp.words.assign(2 * (mask.size() / stampWordWidth), StampBytes{});
    for (size_t word = 0; 2 * word < stamp.words.size(); ++word) {
        StampBytes ink;
        std::memcpy(&ink, &mask[word * stampWordWidth], sizeof ink);
        stamp.words[2 * word] = ~ink;
        stamp.words[2 * word + 1] = ink & colour;
    }
    stamp.inkColour = colour;
}

} // namespace

void blendStampRows(uint8_t* first, size_t width, const TextStamp& stamp) {
    blendRowRange(first, width, stamp, 0, stamp.rows, stamp.rowWords * stampWordWidth);
}

void fitTextStamp(TextStamp& stamp, FrameBuffer& buffer, uint8_t colour) {
    const int width = buffer.width, height = buffer.height;
    if (stampFitted(stamp) && stamp.inkColour == colour) {
        return;
    }
    stamp.fittedPixels = buffer.pixels.data();
    stamp.fittedWidth = width;
    stamp.fittedHeight = height;
    bool inked = !stamp.offsets.empty();
    stamp.rows = inked ? stamp.maxY - stamp.minY + 1 : 0;
    int span = inked ? stamp.maxX - stamp.minX + 1 : 0;
    stamp.rowWords = (span + stampWordWidth - 1) / stampWordWidth;
    colourWords(stamp, inkRows(stamp, stamp.rowWords * stampWordWidth), colour);
    // A row without ink starts where the next row does.
    stamp.rowStarts.assign(static_cast<size_t>(stamp.rows) + 1, stamp.offsets.size());
    for (size_t i = stamp.offsets.size(); i > 0; i -= 2) {
        stamp.rowStarts[static_cast<size_t>(stamp.offsets[i - 1] - stamp.minY)] = i - 2;
    }
    for (size_t row = stamp.rowStarts.size() - 1; row > 0; --row) {
        stamp.rowStarts[row - 1] = std::min(stamp.rowStarts[row - 1], stamp.rowStarts[row]);
    }
    bool fixed = stamp.rowWords == 1 && static_cast<size_t>(stamp.rows) <= unrolledRows;
    bool narrow = fixed && span <= stampWordWidth / 2;
    stamp.pairs = narrow ? pairRows(stamp) : std::vector<StampBytes>{};
    stamp.blend = !fixed ? nullptr
                  : narrow ? narrowRowBlends[static_cast<size_t>(stamp.rows)]
                           : fixedRowBlends[static_cast<size_t>(stamp.rows)];
    // The last row's words may reach past the row's end by the overhang: rows below the ink
    // take it.
    int overhang = stamp.rowWords * stampWordWidth - span;
    int spareRows = width > 0 ? (overhang + width - 1) / width : 0;
    int leftSpan = width - 1 - stamp.maxX + stamp.minX;
    int topSpan = height - 1 - stamp.maxY - spareRows + stamp.minY;
    bool placeable =
        buffer.pixels.size() == size_t(width) * size_t(height) && leftSpan >= 0 && topSpan >= 0;
    stamp.leftLow = -stamp.minX;
    stamp.topLow = placeable ? -stamp.minY : unplaceable;
    stamp.leftSpan = static_cast<unsigned>(std::max(leftSpan, 0));
    stamp.topSpan = static_cast<unsigned>(std::max(topSpan, 0));
    stamp.boxOffset = ptrdiff_t{stamp.minY} * width + stamp.minX;
}

namespace {

// The rows from first to end of the box that a fitted stamp at (left, top) sets by words: those
// on the buffer whose words stay in it, the ink's left edge on the buffer. None where it is not
// fitted.
void wordRows(const TextStamp& stamp, int left, int top, int& first, int& end) {
    const FrameBuffer& buffer = frameBuffer();
    first = end = 0;
    if (!stampFitted(stamp) ||
        buffer.pixels.size() != size_t(buffer.width) * size_t(buffer.height) ||
        left + stamp.minX < 0) {
        return;
    }
    const ptrdiff_t size = static_cast<ptrdiff_t>(buffer.pixels.size());
    const int boxTop = top + stamp.minY;
    first = std::max(0, -boxTop);
    end = std::max(first, std::min(stamp.rows, buffer.height - boxTop));
    auto wordsEnd = [&](int row) {
        return ptrdiff_t{boxTop + row} * buffer.width + left + stamp.minX +
               stamp.rowWords * stampWordWidth;
    };
    while (end > first && wordsEnd(end - 1) > size) {
        --end;
    }
}

} // namespace

// The pixels of the box's rows first to end, clipped to the buffer.
void clipRowPixels(const TextStamp& stamp, int left, int top, int first, int end) {
    FrameBuffer& buffer = frameBuffer();
    const int width = buffer.width, height = buffer.height;
    const size_t from = stamp.rowStarts[static_cast<size_t>(first)];
    const size_t to = stamp.rowStarts[static_cast<size_t>(end)];
    for (size_t i = from; i < to; i += 2) {
        int x = left + stamp.offsets[i], y = top + stamp.offsets[i + 1];
        if (x >= 0 && x < width && y >= 0 && y < height) {
            buffer.pixels[static_cast<size_t>(y) * static_cast<size_t>(width) +
                          static_cast<size_t>(x)] = stamp.inkColour;
        }
    }
}

void stampClippedText(const TextStamp& stamp, int left, int top) {
    FrameBuffer& buffer = frameBuffer();
    const int width = buffer.width, height = buffer.height;
    if (!framePixelsHeld() || stamp.rowStarts.size() != static_cast<size_t>(stamp.rows) + 1 ||
        left + stamp.maxX < 0 || top + stamp.maxY < 0 || left + stamp.minX >= width ||
        top + stamp.minY >= height) {
        return;
    }
    int first = 0, end = 0;
    wordRows(stamp, left, top, first, end);
    uint8_t* box =
        buffer.pixels.data() + ptrdiff_t{top + stamp.minY + first} * width + left + stamp.minX;
    int columns = width - left - stamp.minX;
    if (first == 0 && stamp.rowWords == 1 && columns >= stampWordWidth &&
        static_cast<size_t>(end) <= unrolledRows) {
        // Cut at the bottom alone: the rows above the edge by the text's own straight-line code.
        const auto& blends = stamp.pairs.empty() ? fixedRowBlends : narrowRowBlends;
        blends[static_cast<size_t>(end)](box, static_cast<size_t>(width), stampBlendWords(stamp));
    } else if (first == 0 && stamp.rowWords == 1 && columns > 0 &&
               static_cast<size_t>(end) <= unrolledRows) {
        // Cut at the right edge too: the same rows, each word's bytes past the edge kept.
        cutRowBlends[static_cast<size_t>(end)](box, static_cast<size_t>(width), stamp.words.data(),
                                               firstBytes(columns));
    } else if (first < end) {
        blendRowRange(box, static_cast<size_t>(width), stamp, first, end, columns);
    }
    // The rows before first lie above the buffer and those from its height below it: neither has
    // pixels to set.
    int shownEnd = std::clamp(height - top - stamp.minY, end, stamp.rows);
    if (end < shownEnd) {
        clipRowPixels(stamp, left, top, end, shownEnd);
    }
}
