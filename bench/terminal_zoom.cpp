// One wheel notch's redraw of the terminal picture against the first drawing of the same view,
// each drawn afresh and encoded as the terminal surface does, for the floor benchmark to count
// (callgrind collecting inside zoomStep, or inside firstDrawing of the view zoomed beforehand):
// a 200 by 60 braille picture (400 by 240 dots) and a 1920 by 1080 sixel picture of lines in
// every colour. Prints the picture's length. terminal_zoom braille|sixels step|first
#include "braille_picture.h"
#include "frame_buffer.h"
#include "screen.h"
#include "sixel_picture.h"
#include "world_window.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int brailleColumns = 200;
constexpr int brailleRows = 60;
constexpr int dotsAcross = 2;
constexpr int dotsDown = 4;
constexpr int sixelWidth = 1920;
constexpr int sixelHeight = 1080;
constexpr int lineCount = 2000;
constexpr int worldSize = 1000;
constexpr double zoomPerNotch = 1.25;

bool braille = true;

// The picture drawn afresh from its lines, then encoded.
std::string drawAndEncode() {
    FrameBuffer& buffer = frameBuffer();
    resetFrameBuffer(buffer.width, buffer.height);
    setWorldWindow(worldYUp, 0, 0, worldSize, worldSize);
    for (int i = 0; i < lineCount; ++i) {
        setColour(static_cast<int16_t>(1 + i % 15));
        moveToWorld((i * 37) % worldSize, (i * 91) % worldSize);
        lineToWorld((i * 53) % worldSize, (i * 17) % worldSize);
    }
    return braille ? encodeBraille(buffer, brailleColumns, brailleRows, ColourDepth::indexed256)
                   : encodeSixels(buffer);
}

// One notch of the wheel about the picture's centre, as the terminal's mouse gives it.
void zoomOneNotch() {
    const FrameBuffer& buffer = frameBuffer();
    zoomView(buffer.width / 2.0, buffer.height / 2.0, zoomPerNotch);
}

[[gnu::noinline]] std::string firstDrawing() {
    return drawAndEncode();
}

[[gnu::noinline]] std::string zoomStep() {
    zoomOneNotch();
    return drawAndEncode();
}

} // namespace

int main(int argc, char** argv) {
    braille = argc < 2 || std::strcmp(argv[1], "sixels") != 0;
    if (braille) {
        resetFrameBuffer(brailleColumns * dotsAcross, brailleRows * dotsDown);
    } else {
        resetFrameBuffer(sixelWidth, sixelHeight);
    }
    setWorldWindow(worldYUp, 0, 0, worldSize, worldSize); // the window the view zooms into
    bool step = argc < 3 || std::strcmp(argv[2], "first") != 0;
    std::string picture;
    if (step) {
        drawAndEncode();
        picture = zoomStep();
    } else {
        zoomOneNotch();
        picture = firstDrawing();
    }
    std::printf("%zu\n", picture.size());
    return 0;
}
