#include "sixel_picture.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int bandHeight = 6;
constexpr int paletteSize = 16;
constexpr char sixelOffset = '?'; // the sixel with no pixel set
constexpr int shortestRepeat = 4; // shorter runs are cheaper written out
// Sixel colour registers are given in percent.
constexpr int percentScale = 100;
constexpr int channelMax = 255;

// Device control string: pixel aspect from the raster attributes, unset pixels left as they
// are (every pixel is set here).
constexpr char imageStart[] = "\x1bP0;1;0q";
constexpr char imageEnd[] = "\x1b\\";
constexpr char bandEnd = '-';
constexpr char colourEnd = '$';

int percent(uint8_t channel) {
    return (channel * percentScale + channelMax / 2) / channelMax;
}

void appendRun(std::string& out, char sixel, int count) {
    if (count >= shortestRepeat) {
        out += "!" + std::to_string(count);
        out.push_back(sixel);
    } else {
        out.append(static_cast<size_t>(count), sixel);
    }
}

// The sixels of one colour across one band; empty when the colour has no pixel there.
std::string bandRow(const FrameBuffer& buffer, int top, int colour) {
    std::string out;
    int run = 0;
    char runSixel = sixelOffset;
    bool any = false;
    for (int x = 0; x < buffer.width; ++x) {
        int bits = 0;
        for (int k = 0; k < bandHeight && top + k < buffer.height; ++k) {
            size_t at = static_cast<size_t>(top + k) * static_cast<size_t>(buffer.width) +
                        static_cast<size_t>(x);
            if ((buffer.pixels[at] & (paletteSize - 1)) == colour) {
                bits |= 1 << k;
            }
        }
        char sixel = static_cast<char>(sixelOffset + bits);
        any = any || bits != 0;
        if (sixel != runSixel && run > 0) {
            appendRun(out, runSixel, run);
            run = 0;
        }
        runSixel = sixel;
        ++run;
    }
    if (!any) {
        return {};
    }
    if (runSixel != sixelOffset) {
        appendRun(out, runSixel, run); // a run of nothing at the end is left out
    }
    return out;
}

} // namespace

std::string encodeSixels(const FrameBuffer& buffer) {
    std::string out = imageStart;
    out += "\"1;1;" + std::to_string(buffer.width) + ";" + std::to_string(buffer.height);
    for (int colour = 0; colour < paletteSize; ++colour) {
        const PaletteColour& c = pcPalette[colour];
        char entry[32];
        std::snprintf(entry, sizeof entry, "#%d;2;%d;%d;%d", colour, percent(c.r), percent(c.g),
                      percent(c.b));
        out += entry;
    }
    for (int top = 0; top < buffer.height; top += bandHeight) {
        if (top > 0) {
            out.push_back(bandEnd);
        }
        for (int colour = 0; colour < paletteSize; ++colour) {
            std::string row = bandRow(buffer, top, colour);
            if (!row.empty()) {
                out += "#" + std::to_string(colour) + row;
                out.push_back(colourEnd);
            }
        }
    }
    out += imageEnd;
    return out;
}
