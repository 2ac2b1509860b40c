#include "drawing_state.h"
#include "font_registry.h"
#include "font_render.h"
#include "frame_buffer.h"
#include "pixel_line.h"
#include "screen.h"
#include "vector_sink.h"
#include "world_window.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace {

// Text that starts this far off the buffer cannot reach it; the bound keeps the renderer's
// pixel arithmetic well inside int.
constexpr double farOff = 1 << 20;
// Text larger than this is drawn straight onto the buffer instead of through the cache.
constexpr int cachedTextLimit = 256;
constexpr size_t cachedTexts = 8;

// A text rasterised once in one font and size: the pixels it sets, relative to its top left.
// Text always stands on whole pixels, so the same pixels serve wherever it is drawn.
struct TextPixels {
    std::shared_ptr<const FontFace> font; // held, so an entry never speaks of a freed font
    double scaleX = 1, scaleY = 1;
    std::string text;
    std::vector<int> offsets;                     // x, y pairs
    int minX = 0, minY = 0, maxX = -1, maxY = -1; // the box of the offsets; empty when none
    // The offsets as y * rowWidth + x for a buffer rowWidth pixels wide; 0: not made yet.
    int rowWidth = 0;
    std::vector<ptrdiff_t> rowOffsets;
    uint64_t lastUse = 0;
};

// In no order: an entry keeps its place, the least recently used one is replaced.
std::vector<TextPixels> cache;
uint64_t useCount = 0;

struct Bounds {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    void add(double x, double y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
};

void boundsPixel(void* context, int x, int y) {
    static_cast<Bounds*>(context)->add(x, y);
}

void boundsLine(void* context, double x0, double y0, double x1, double y1) {
    static_cast<Bounds*>(context)->add(x0, y0);
    static_cast<Bounds*>(context)->add(x1, y1);
}

void scratchPixel(void* context, int x, int y) {
    FrameBuffer& scratch = *static_cast<FrameBuffer*>(context);
    if (x >= 0 && y >= 0 && x < scratch.width && y < scratch.height) {
        scratch.pixels[static_cast<size_t>(y * scratch.width + x)] = 1;
    }
}

void scratchLine(void* context, double x0, double y0, double x1, double y1) {
    drawPixelLineOn(*static_cast<FrameBuffer*>(context), x0, y0, x1, y1, 1);
}

// Rasterises the text at a whole-pixel origin inside a scratch buffer one pixel wider than its
// ink on every side; false when the text is too large for the cache.
bool rasterise(const char* text, TextPixels& entry) {
    Bounds bounds;
    renderFontText(text, 0, 0, GlyphSink{boundsPixel, boundsLine, &bounds});
    if (bounds.maxX - bounds.minX > cachedTextLimit ||
        bounds.maxY - bounds.minY > cachedTextLimit) {
        return false;
    }
    int originX = 1 - static_cast<int>(std::floor(bounds.minX));
    int originY = 1 - static_cast<int>(std::floor(bounds.minY));
    FrameBuffer scratch;
    scratch.width = originX + static_cast<int>(std::ceil(bounds.maxX)) + 2;
    scratch.height = originY + static_cast<int>(std::ceil(bounds.maxY)) + 2;
    scratch.pixels.assign(static_cast<size_t>(scratch.width * scratch.height), 0);
    renderFontText(text, originX, originY, GlyphSink{scratchPixel, scratchLine, &scratch});
    for (int y = 0; y < scratch.height; ++y) {
        for (int x = 0; x < scratch.width; ++x) {
            if (scratch.pixels[static_cast<size_t>(y * scratch.width + x)] != 0) {
                entry.offsets.push_back(x - originX);
                entry.offsets.push_back(y - originY);
            }
        }
    }
    return true;
}

// Compared in place, the text unmeasured (README, Performance).
bool sameText(const std::string& entry, const char* text) {
    for (size_t i = 0; i < entry.size(); ++i) {
        if (text[i] != entry[i]) {
            return false;
        }
    }
    return text[entry.size()] == '\0';
}

bool sameEntry(const TextPixels& entry, const CurrentFont& current, const char* text) {
    return sameText(entry.text, text) && entry.font.get() == current.font.get() &&
           entry.scaleX == current.scaleX && entry.scaleY == current.scaleY;
}

void boxOffsets(TextPixels& entry) {
    for (size_t i = 0; i < entry.offsets.size(); i += 2) {
        bool first = i == 0;
        entry.minX = first ? entry.offsets[i] : std::min(entry.minX, entry.offsets[i]);
        entry.maxX = first ? entry.offsets[i] : std::max(entry.maxX, entry.offsets[i]);
        entry.minY = first ? entry.offsets[i + 1] : std::min(entry.minY, entry.offsets[i + 1]);
        entry.maxY = first ? entry.offsets[i + 1] : std::max(entry.maxY, entry.offsets[i + 1]);
    }
}

// The slot a new entry takes: a free one, else the least recently used.
TextPixels& freeSlot() {
    if (cache.size() < cachedTexts) {
        return cache.emplace_back();
    }
    auto oldest = std::min_element(cache.begin(), cache.end(), [](const auto& a, const auto& b) {
        return a.lastUse < b.lastUse;
    });
    *oldest = TextPixels{};
    return *oldest;
}

// The pixels of the text in the current font, or nullptr when it is not to be cached.
TextPixels* cachedPixels(const char* text) {
    const CurrentFont& current = currentFont();
    TextPixels* found = nullptr;
    for (TextPixels& entry : cache) {
        if (sameEntry(entry, current, text)) {
            found = &entry;
            break;
        }
    }
    if (found == nullptr) {
        TextPixels entry;
        entry.font = current.font;
        entry.scaleX = current.scaleX;
        entry.scaleY = current.scaleY;
        entry.text = text;
        if (!rasterise(text, entry)) {
            return nullptr;
        }
        boxOffsets(entry);
        found = &freeSlot();
        *found = std::move(entry);
    }
    found->lastUse = ++useCount;
    return found;
}

// Sets the text's pixels with its top left at (left, top). Text wholly on the buffer is set
// through offsets into the rows, without a test per pixel.
void stampText(TextPixels& pixels, int left, int top, uint8_t colour) {
    FrameBuffer& buffer = frameBuffer();
    bool inside = left + pixels.minX >= 0 && top + pixels.minY >= 0 &&
                  left + pixels.maxX < buffer.width && top + pixels.maxY < buffer.height;
    if (!inside) {
        for (size_t i = 0; i < pixels.offsets.size(); i += 2) {
            setFramePixel(left + pixels.offsets[i], top + pixels.offsets[i + 1], colour);
        }
        return;
    }
    if (pixels.rowWidth != buffer.width) {
        pixels.rowWidth = buffer.width;
        pixels.rowOffsets.clear();
        for (size_t i = 0; i < pixels.offsets.size(); i += 2) {
            pixels.rowOffsets.push_back(ptrdiff_t{pixels.offsets[i + 1]} * buffer.width +
                                        pixels.offsets[i]);
        }
    }
    // The top left itself may lie off the buffer; only the sum with each offset is an index.
    ptrdiff_t origin = ptrdiff_t{top} * buffer.width + left;
    uint8_t* frame = buffer.pixels.data();
    for (ptrdiff_t offset : pixels.rowOffsets) {
        frame[origin + offset] = colour;
    }
}

void textPixel(void* context, int x, int y) {
    setFramePixel(x, y, *static_cast<const uint8_t*>(context));
}

void textLine(void* context, double x0, double y0, double x1, double y1) {
    drawPixelLine(x0, y0, x1, y1, *static_cast<const uint8_t*>(context));
}

// A text's glyphs as segments in world units, for the vector sink.
struct TextSegments {
    std::vector<double> ends; // x0, y0, x1, y1 per segment
    void add(double x0, double y0, double x1, double y1) {
        PixelPoint from = pixelToWorld(x0, y0);
        PixelPoint to = pixelToWorld(x1, y1);
        ends.insert(ends.end(), {from.x, from.y, to.x, to.y});
    }
};

// A raster pixel as the horizontal stroke through its centre that covers it.
void segmentPixel(void* context, int x, int y) {
    static_cast<TextSegments*>(context)->add(x - 0.5, y, x + 0.5, y);
}

void segmentLine(void* context, double x0, double y0, double x1, double y1) {
    static_cast<TextSegments*>(context)->add(x0, y0, x1, y1);
}

void reportText(const VectorSink& sink, const char* text, int left, int top, uint8_t colour) {
    TextSegments segments;
    renderFontText(text, left, top, GlyphSink{segmentPixel, segmentLine, &segments});
    sink.text(sink.context, colour, segments.ends.data(), segments.ends.size() / 4);
}

// std::floor for a value well inside int's range, without a call.
inline int floorWithin(double value) {
    int truncated = static_cast<int>(value);
    return value < truncated ? truncated - 1 : truncated;
}

// The pixel holding the current position, the text's top left: from its fractions when it is
// held in half units on the buffer under a whole window, else from its doubles. False when it
// lies too far off for any text to reach the buffer.
bool textOrigin(int& left, int& top) {
    const FrameBuffer& buffer = frameBuffer();
    if (halfPosition.held && wholeWindowOnto(buffer) &&
        fractionPointPixel(wholeWindow.x.fraction, wholeWindow.y.fraction,
                           wholeWindowPoint(halfPosition.x, halfPosition.y), buffer.width,
                           buffer.height, left, top)) {
        return true;
    }
    PixelPoint at = currentPixelPosition();
    if (!(std::fabs(at.x) < farOff && std::fabs(at.y) < farOff)) {
        return false;
    }
    left = floorWithin(at.x + 0.5);
    top = floorWithin(at.y + 0.5);
    return true;
}

} // namespace

// The current position, rounded to its pixel, is the top left of the text.
void drawFontText(const char* text) {
    refitCurrentFont();
    int left = 0, top = 0;
    if (text == nullptr || !currentFont().font || !textOrigin(left, top)) {
        return;
    }
    uint8_t colour = drawingColour();
    if (const VectorSink* sink = vectorSink()) {
        reportText(*sink, text, left, top, colour);
    }
    if (!framePixelsHeld()) {
        return;
    }
    TextPixels* pixels = cachedPixels(text);
    if (pixels == nullptr) {
        renderFontText(text, left, top, GlyphSink{textPixel, textLine, &colour});
        return;
    }
    stampText(*pixels, left, top, colour);
}
