#include "drawing_state.h"
#include "font_render.h"
#include "frame_buffer.h"
#include "pixel_line.h"
#include "screen.h"

#include <cmath>

namespace {

// Text that starts this far off the buffer cannot reach it; the bound keeps the renderer's
// pixel arithmetic well inside int.
constexpr double farOff = 1 << 20;

void textPixel(void* context, int x, int y) {
    setFramePixel(x, y, *static_cast<const uint8_t*>(context));
}

void textLine(void* context, double x0, double y0, double x1, double y1) {
    drawPixelLine(x0, y0, x1, y1, *static_cast<const uint8_t*>(context));
}

} // namespace

// The current position, rounded to its pixel, is the top left of the text.
void drawFontText(const char* text) {
    PixelPoint at = currentPixelPosition();
    if (text == nullptr || !(std::fabs(at.x) < farOff && std::fabs(at.y) < farOff)) {
        return;
    }
    uint8_t colour = drawingColour();
    GlyphSink sink = {textPixel, textLine, &colour};
    renderFontText(text, std::floor(at.x + 0.5), std::floor(at.y + 0.5), sink);
}
