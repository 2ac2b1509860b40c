#pragma once
// The graphics screen's pixels: one palette index per pixel, rows top to bottom. Plain data, so
// tests read back what the drawing set.

#include <cstdint>
#include <vector>

struct FrameBuffer {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height palette indices, row-major
};

struct PaletteColour {
    uint8_t r, g, b;
};

// The standard 16-colour PC palette.
inline constexpr PaletteColour pcPalette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// Palette indices as red, green, blue and alpha bytes, four per index, alpha opaque; an index
// keeps its low four bits. What the surfaces and pictures that show the buffer are made of.
void paletteToRgba(const std::vector<uint8_t>& indices, std::vector<uint8_t>& rgba);

// The one frame buffer the drawing sets and the surfaces show; reached through frameBuffer(),
// inline, since the drawing asks for it once per line and pixel.
extern FrameBuffer screenFrameBuffer;

inline FrameBuffer& frameBuffer() {
    return screenFrameBuffer;
}
// Gives the buffer a new size with every pixel 0 (black). A surface resizes the screen, text
// with it, through resizeScreen (surface.h).
void resetFrameBuffer(int width, int height);
// The size alone, no pixels: a picture drawn as vectors only (openVectorPicture).
void resetFrameBufferSize(int width, int height);
// False for a buffer of a size but no pixels, into which nothing is drawn.
inline bool framePixelsHeld() {
    return !screenFrameBuffer.pixels.empty();
}
// Sets one pixel; nothing outside the buffer.
void setFramePixel(int x, int y, uint8_t colour);
