#include "frame_buffer.h"

#include "screen.h"

#include <cstddef>

FrameBuffer screenFrameBuffer;

namespace {

void setFrameSize(FrameBuffer& buffer, int width, int height) {
    buffer.width = width > 0 ? width : 0;
    buffer.height = height > 0 ? height : 0;
}

} // namespace

void resetFrameBuffer(int width, int height) {
    FrameBuffer& buffer = screenFrameBuffer;
    setFrameSize(buffer, width, height);
    buffer.pixels.assign(static_cast<size_t>(buffer.width) * static_cast<size_t>(buffer.height), 0);
}

// The pixels' memory goes too: a picture of vectors alone may follow one of the largest size.
void resetFrameBufferSize(int width, int height) {
    FrameBuffer& buffer = screenFrameBuffer;
    setFrameSize(buffer, width, height);
    std::vector<uint8_t>().swap(buffer.pixels);
}

void paletteToRgba(const std::vector<uint8_t>& indices, std::vector<uint8_t>& rgba) {
    rgba.resize(indices.size() * 4);
    for (size_t i = 0; i < indices.size(); ++i) {
        const PaletteColour& c = pcPalette[indices[i] & pcColourMask];
        rgba[i * 4] = c.r;
        rgba[i * 4 + 1] = c.g;
        rgba[i * 4 + 2] = c.b;
        rgba[i * 4 + 3] = 255;
    }
}

void setFramePixel(int x, int y, uint8_t colour) {
    FrameBuffer& buffer = screenFrameBuffer;
    if (x < 0 || y < 0 || x >= buffer.width || y >= buffer.height || !framePixelsHeld()) {
        return;
    }
    buffer.pixels[static_cast<size_t>(y) * static_cast<size_t>(buffer.width) +
                  static_cast<size_t>(x)] = colour;
}
