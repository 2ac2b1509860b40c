#include "drawing_state.h"
#include "pixel_line.h"
#include "screen.h"
#include "world_window.h"

namespace {

// Bright white until a colour is chosen, so a drawing without setColour still shows.
uint8_t colour = 15;
double currentX = 0.0;
double currentY = 0.0;

} // namespace

uint8_t drawingColour() {
    return colour;
}

PixelPoint currentPixelPosition() {
    return worldToPixel(currentX, currentY);
}

void resetDrawingState() {
    colour = 15;
    currentX = 0.0;
    currentY = 0.0;
    resetWorldWindow();
}

// A 16-colour display keeps the low four bits of a colour index, so 16 wraps to 0, -1 to 15.
void setColour(int16_t newColour) {
    colour = static_cast<uint8_t>(newColour & 0x0F);
}

void moveToWorld(double x, double y) {
    currentX = x;
    currentY = y;
}

void lineToWorld(double x, double y) {
    PixelPoint from = worldToPixel(currentX, currentY);
    PixelPoint to = worldToPixel(x, y);
    drawPixelLine(from.x, from.y, to.x, to.y, colour);
    currentX = x;
    currentY = y;
}

void plotWorldPoint(double x, double y) {
    PixelPoint at = worldToPixel(x, y);
    plotPixelAt(at.x, at.y, colour);
}
