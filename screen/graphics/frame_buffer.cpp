#include "frame_buffer.h"

#include "font_registry.h"
#include "text_scale.h"

#include <cstddef>

namespace {
FrameBuffer buffer;
}

FrameBuffer& frameBuffer() {
    return buffer;
}

void resetFrameBuffer(int width, int height) {
    buffer.width = width > 0 ? width : 0;
    buffer.height = height > 0 ? height : 0;
    buffer.pixels.assign(static_cast<size_t>(buffer.width) * static_cast<size_t>(buffer.height), 0);
    setTextScale(textScaleFor(buffer.height));
}

void setFramePixel(int x, int y, uint8_t colour) {
    if (x < 0 || y < 0 || x >= buffer.width || y >= buffer.height) {
        return;
    }
    buffer.pixels[static_cast<size_t>(y) * static_cast<size_t>(buffer.width) +
                  static_cast<size_t>(x)] = colour;
}
