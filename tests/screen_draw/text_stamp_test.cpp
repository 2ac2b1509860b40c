// Text set from its stamp against the font renderer's own pixels, the text whole, cut at the
// buffer's edges: the label texts and wider ones, at sizes of one word a row and of more, at
// places inside the buffer, across every edge and corner (where a row's word would pass the
// buffer's end) and off it, on buffers of noise, so that the bytes a word passes over without
// ink must keep their colours. A stamp prepared for a pass's midpoints sets what drawFontText
// sets at each midpoint about a small buffer, and sets it at once wherever its words fit.

#include "draw_test_support.h"
#include "font_registry.h"
#include "font_render.h"
#include "pixel_line.h"
#include "run_program.h"
#include "screen.h"
#include "text_stamp.h"
#include "whole_drawing.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct Sized {
    const char* options;
    const char* why;
};

const Sized sizes[] = {
    {"t'Modern'h8w6b", "the label size: rows of one word"},
    {"t'Modern'h13w10b", "a label on a larger screen"},
    {"t'Modern'h20w15b", "taller than the rows set in straight-line code"},
    {"t'Modern'h50w38b", "rows of several words"},
};

const char* const texts[] = {"E", "ES", "C", "ESC ESC"};

// Wider than any text drawn here and than the farthest place off the buffer: the reference is
// drawn whole in a buffer this much larger on every side.
constexpr int margin = 400;

struct Reference {
    FrameBuffer buffer;
    uint8_t colour;
};

Reference referenceAround(const FrameBuffer& shown) {
    Reference ref = {{shown.width + 2 * margin, shown.height + 2 * margin, {}}, 0};
    ref.buffer.pixels.assign(static_cast<size_t>(ref.buffer.width * ref.buffer.height), 0);
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            ref.buffer.pixels[static_cast<size_t>((y + margin) * ref.buffer.width + x + margin)] =
                shown.pixels[static_cast<size_t>(y * shown.width + x)];
        }
    }
    return ref;
}

// The shown buffer's part of the reference.
std::vector<uint8_t> shownPart(const Reference& ref, int width, int height) {
    std::vector<uint8_t> part;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            part.push_back(
                ref.buffer
                    .pixels[static_cast<size_t>((y + margin) * ref.buffer.width + x + margin)]);
        }
    }
    return part;
}

void referencePixel(void* context, int x, int y) {
    Reference& ref = *static_cast<Reference*>(context);
    if (x >= 0 && y >= 0 && x < ref.buffer.width && y < ref.buffer.height) {
        ref.buffer.pixels[static_cast<size_t>(y * ref.buffer.width + x)] = ref.colour;
    }
}

void referenceLine(void* context, double x0, double y0, double x1, double y1) {
    Reference& ref = *static_cast<Reference*>(context);
    drawPixelLineOn(ref.buffer, x0, y0, x1, y1, ref.colour);
}

// Places about an axis of the buffer: off it before, across its first pixel, inside, across its
// last, and past it.
std::vector<int> placesAlong(int size) {
    std::vector<int> places = {-80, -9, -3, -1, 0, 2, size / 2};
    for (int back : {60, 17, 12, 9, 7, 5, 3, 1, 0, -2}) {
        places.push_back(size - back);
    }
    return places;
}

constexpr unsigned paletteColours = 16; // every index the drawing may leave in a pixel

// The same noise for the same pattern number, so a failing case draws again as it failed.
void fillWithNoise(std::vector<uint8_t>& pixels, unsigned pattern) {
    std::mt19937 random(pattern);
    for (uint8_t& p : pixels) {
        p = static_cast<uint8_t>(random() % paletteColours);
    }
}

class TextStamps : public DrawTest {};

TEST_F(TextStamps, SetTheFontRenderersPixels) {
    ASSERT_GT(registerFonts((builtShareDir() + "/Modern.fon").c_str()), 0);
    for (auto [width, height] : {std::pair{640, 480}, std::pair{29, 17}}) {
        for (const Sized& size : sizes) {
            for (const char* text : texts) {
                SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + ", " +
                             size.options + " (" + size.why + "), \"" + text + "\"");
                freshBuffer(width, height);
                fillWithNoise(frameBuffer().pixels, static_cast<unsigned>(width));
                Reference ref = referenceAround(frameBuffer());
                ASSERT_GT(selectFont(size.options), 0);
                // Each place in its own colour, over the places before, in both pictures.
                int drawn = 0;
                for (int top : placesAlong(height)) {
                    for (int left : placesAlong(width)) {
                        ref.colour = static_cast<uint8_t>(1 + drawn++ % 15);
                        setColour(ref.colour);
                        moveToWorld(double(left), double(top));
                        drawFontText(text);
                        renderFontText(text, left + margin, top + margin,
                                       GlyphSink{referencePixel, referenceLine, &ref});
                    }
                }
                EXPECT_TRUE(frameBuffer().pixels == shownPart(ref, width, height));
            }
        }
    }
    forgetFonts();
}

// A stamp made for the label pass sets what drawFontText sets, and follows the buffer's size:
// fitted again to a new one, or, unfitted, by its pixels, never past the buffer.
TEST_F(TextStamps, FollowTheBufferTheyAreFittedTo) {
    ASSERT_GT(registerFonts((builtShareDir() + "/Modern.fon").c_str()), 0);
    freshBuffer(640, 480);
    ASSERT_GT(selectFont("t'Modern'h8w6b"), 0);
    TextStamp stamp;
    ASSERT_TRUE(makeTextStamp("ES", 15, stamp));
    for (auto [width, height] : {std::pair{640, 480}, std::pair{640, 7}, std::pair{13, 480}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        resetFrameBuffer(width, height);
        stampText(stamp, 1, 0); // fitted to 640x480, for the two smaller buffers stale
        std::vector<uint8_t> stamped = frameBuffer().pixels;
        resetFrameBuffer(width, height);
        setColour(15);
        moveToWorld(1.0, 0.0);
        drawFontText("ES");
        EXPECT_TRUE(stamped == frameBuffer().pixels);
        fitTextStamp(stamp, frameBuffer(), 15);
        resetFrameBuffer(width, height);
        stampText(stamp, 1, 0);
        EXPECT_TRUE(stamped == frameBuffer().pixels);
    }
    resetFrameBufferSize(640, 480);
    stampText(stamp, 1, 0);
    EXPECT_TRUE(frameBuffer().pixels.empty());
    EXPECT_FALSE(makeTextStamp("ES", 15, stamp)) << "a buffer without pixels takes no stamp";
    forgetFonts();
}

struct WholeWindowCase {
    int16_t invertY;
    double left, bottom, right, top; // world units, whole
    const char* why;
};

// The label's place at a whole midpoint as the line pass sets it: the prepared stamp where it
// has the place, else the stamp clipped on the buffer, else the figure operations. True when
// the prepared stamp set it.
bool passLabel(const WholeStamp& placed, const TextStamp& stamp, const char* text, int x0, int y0,
               int x1, int y1) {
    if (stampWholeMidpoint(placed, x0, y0, x1, y1)) {
        return true;
    }
    int left = 0, top = 0;
    if (wholeMidpointPixel(frameBuffer(), x0, y0, x1, y1, left, top)) {
        stampFittedText(stamp, left, top);
    } else {
        moveToWorldMidpoint(x0, y0, x1, y1);
        drawFontText(text);
    }
    return false;
}

TEST_F(TextStamps, PreparedForMidpointsSetWhatDrawFontTextSets) {
    ASSERT_GT(registerFonts((builtShareDir() + "/Modern.fon").c_str()), 0);
    constexpr int width = 29, height = 17;
    const WholeWindowCase windows[] = {
        {1, 0, 0, width - 1, height - 1, "a unit a pixel, y up: midpoints on pixel edges"},
        {0, -7, -5, 2 * width + 3, 2 * height + 1, "about two units a pixel, y down"},
    };
    constexpr uint8_t colour = 13;
    for (const WholeWindowCase& w : windows) {
        for (const Sized& size : sizes) {
            for (const char* text : texts) {
                SCOPED_TRACE(std::string(w.why) + ", " + size.options + ", \"" + text + "\"");
                freshBuffer(width, height);
                setWorldWindow(w.invertY, w.left, w.bottom, w.right, w.top);
                ASSERT_GT(selectFont(size.options), 0);
                ASSERT_TRUE(wholeDrawingReady());
                TextStamp stamp;
                ASSERT_TRUE(makeTextStamp(text, colour, stamp));
                const WholeStamp placed = wholeStamp(stamp, frameBuffer());
                fillWithNoise(frameBuffer().pixels, 35);
                const std::vector<uint8_t> noise = frameBuffer().pixels;
                setColour(colour); // for the figure operations' labels, in both pictures
                // Half units from well before the window to well past it on both axes.
                const int reach = 40;
                int fitted = 0, mismatched = 0, missed = 0;
                for (int hx = 2 * int(w.left) - reach; hx <= 2 * int(w.right) + reach; ++hx) {
                    for (int hy = 2 * int(w.bottom) - reach; hy <= 2 * int(w.top) + reach; ++hy) {
                        int x0 = hx / 2, y0 = hy / 2, x1 = hx - x0, y1 = hy - y0;
                        frameBuffer().pixels = noise;
                        bool atOnce = passLabel(placed, stamp, text, x0, y0, x1, y1);
                        const std::vector<uint8_t> set = frameBuffer().pixels;
                        frameBuffer().pixels = noise;
                        moveToWorldMidpoint(x0, y0, x1, y1);
                        drawFontText(text);
                        mismatched += set != frameBuffer().pixels;
                        fitted += atOnce;
                        // A one-word text whose box and word lie inside, clear of the last row.
                        int left = 0, top = 0;
                        bool inside =
                            stamp.rowWords == 1 && stamp.rows <= 16 &&
                            wholeMidpointPixel(frameBuffer(), x0, y0, x1, y1, left, top) &&
                            left + stamp.minX >= 0 && left + stamp.minX + stampWordWidth <= width &&
                            top + stamp.minY >= 0 && top + stamp.maxY <= height - 2;
                        missed += inside && !atOnce;
                    }
                }
                EXPECT_EQ(mismatched, 0);
                EXPECT_EQ(missed, 0) << "places inside left to the slower paths";
                if (stamp.rowWords == 1 && stamp.rows <= 16 && stamp.rows < height - 1) {
                    EXPECT_GT(fitted, 0);
                }
            }
        }
    }
    forgetFonts();
}

} // namespace
