// One sixel picture of a 1920 by 1080 frame of lines in every colour, for the floor benchmark to
// count the encoder's instructions (callgrind, collecting inside encodeSixels only). Prints the
// picture's length.
#include "frame_buffer.h"
#include "screen.h"
#include "sixel_picture.h"

#include <cstdio>

namespace {

constexpr int frameWidth = 1920;
constexpr int frameHeight = 1080;
constexpr int lineCount = 2000;
constexpr int worldSize = 1000;

} // namespace

int main() {
    resetFrameBuffer(frameWidth, frameHeight);
    setWorldWindow(worldYUp, 0, 0, worldSize, worldSize);
    for (int i = 0; i < lineCount; ++i) {
        setColour(static_cast<int16_t>(1 + i % 15));
        moveToWorld((i * 37) % worldSize, (i * 91) % worldSize);
        lineToWorld((i * 53) % worldSize, (i * 17) % worldSize);
    }
    std::printf("%zu\n", encodeSixels(frameBuffer()).size());
    return 0;
}
