#pragma once
// Reading back what the drawing set, for the drawing tests.

#include "drawing_state.h"
#include "frame_buffer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

struct PixelAt {
    int x;
    int y;
    uint8_t colour;
    bool operator==(const PixelAt&) const = default;
};

inline uint8_t pixelAt(int x, int y) {
    const FrameBuffer& buffer = frameBuffer();
    return buffer.pixels[static_cast<size_t>(y) * static_cast<size_t>(buffer.width) +
                         static_cast<size_t>(x)];
}

// Every pixel that is not black, in row order.
inline std::vector<PixelAt> drawnPixels() {
    const FrameBuffer& buffer = frameBuffer();
    std::vector<PixelAt> drawn;
    for (int y = 0; y < buffer.height; ++y) {
        for (int x = 0; x < buffer.width; ++x) {
            if (pixelAt(x, y) != 0) {
                drawn.push_back({x, y, pixelAt(x, y)});
            }
        }
    }
    return drawn;
}

inline void PrintTo(const PixelAt& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ": " << int{p.colour} << ")";
}

// A fresh black buffer and the drawing state of a program that has drawn nothing yet.
class DrawTest : public ::testing::Test {
  protected:
    void freshBuffer(int width, int height) {
        resetFrameBuffer(width, height);
        resetDrawingState();
    }
};
