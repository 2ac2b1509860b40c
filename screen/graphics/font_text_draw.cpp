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
    std::shared_ptr<const FontFace> font;
    double scaleX, scaleY;
    std::string text;
    std::vector<int> offsets; // x, y pairs
};

std::vector<TextPixels> cache; // most recently used last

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

// The pixels of the text in the current font, or nullptr when it is not to be cached.
const TextPixels* cachedPixels(const char* text) {
    const CurrentFont& current = currentFont();
    auto same = [&](const TextPixels& entry) {
        return entry.font == current.font && entry.scaleX == current.scaleX &&
               entry.scaleY == current.scaleY && entry.text == text;
    };
    auto found = std::find_if(cache.begin(), cache.end(), same);
    if (found != cache.end()) {
        std::rotate(found, found + 1, cache.end());
        return &cache.back();
    }
    TextPixels entry{current.font, current.scaleX, current.scaleY, text, {}};
    if (!rasterise(text, entry)) {
        return nullptr;
    }
    if (cache.size() == cachedTexts) {
        cache.erase(cache.begin());
    }
    cache.push_back(std::move(entry));
    return &cache.back();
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

} // namespace

// The current position, rounded to its pixel, is the top left of the text.
void drawFontText(const char* text) {
    refitCurrentFont();
    PixelPoint at = currentPixelPosition();
    if (text == nullptr || !currentFont().font ||
        !(std::fabs(at.x) < farOff && std::fabs(at.y) < farOff)) {
        return;
    }
    uint8_t colour = drawingColour();
    int left = static_cast<int>(std::floor(at.x + 0.5));
    int top = static_cast<int>(std::floor(at.y + 0.5));
    if (const VectorSink* sink = vectorSink()) {
        reportText(*sink, text, left, top, colour);
    }
    const TextPixels* pixels = cachedPixels(text);
    if (pixels == nullptr) {
        renderFontText(text, left, top, GlyphSink{textPixel, textLine, &colour});
        return;
    }
    for (size_t i = 0; i < pixels->offsets.size(); i += 2) {
        setFramePixel(left + pixels->offsets[i], top + pixels->offsets[i + 1], colour);
    }
}
