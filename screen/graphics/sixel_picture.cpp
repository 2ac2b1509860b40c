#include "sixel_picture.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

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
        char digits[16];
        char* end = std::to_chars(digits, digits + sizeof digits, count).ptr;
        out.push_back('!');
        out.append(digits, end);
        out.push_back(sixel);
    } else {
        out.append(static_cast<size_t>(count), sixel);
    }
}

// One band's sixel bits, colour by colour across its columns, and the colours it holds.
struct BandBits {
    std::vector<uint8_t> bits; // paletteSize rows of width sixel bit patterns
    unsigned present = 0;      // bit c set when colour c has a pixel in the band
};

// Reads each pixel of the band once; the rows of colours absent from it stay zero.
void collectBand(const FrameBuffer& buffer, int top, BandBits& band) {
    const size_t width = static_cast<size_t>(buffer.width);
    const int rows = std::min(bandHeight, buffer.height - top);
    const uint8_t* pixels = buffer.pixels.data() + static_cast<size_t>(top) * width;
    uint8_t* bits = band.bits.data();
    unsigned present = 0;
    for (int k = 0; k < rows; ++k) {
        const uint8_t* row = pixels + static_cast<size_t>(k) * width;
        const uint8_t bit = static_cast<uint8_t>(1u << k);
        for (size_t x = 0; x < width; ++x) {
            unsigned colour = row[x] & (paletteSize - 1u);
            present |= 1u << colour;
            bits[colour * width + x] |= bit;
        }
    }
    band.present = present;
}

// The sixels of one colour across the band, run-length coded; a run of nothing at the end is left
// out. Clears the colour's row for the next band.
void appendBandRow(std::string& out, uint8_t* bits, size_t width) {
    int run = 0;
    char runSixel = sixelOffset;
    for (size_t x = 0; x < width; ++x) {
        char sixel = static_cast<char>(sixelOffset + bits[x]);
        if (sixel != runSixel && run > 0) {
            appendRun(out, runSixel, run);
            run = 0;
        }
        runSixel = sixel;
        ++run;
    }
    if (runSixel != sixelOffset) {
        appendRun(out, runSixel, run);
    }
    std::fill(bits, bits + width, uint8_t{0});
}

void appendBand(std::string& out, BandBits& band, size_t width) {
    for (int colour = 0; colour < paletteSize; ++colour) {
        if ((band.present & (1u << colour)) == 0) {
            continue;
        }
        out.push_back('#');
        char digits[4];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, colour).ptr);
        appendBandRow(out, band.bits.data() + static_cast<size_t>(colour) * width, width);
        out.push_back(colourEnd);
    }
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
    const size_t width = static_cast<size_t>(std::max(buffer.width, 0));
    BandBits band;
    band.bits.assign(paletteSize * width, 0);
    for (int top = 0; top < buffer.height; top += bandHeight) {
        if (top > 0) {
            out.push_back(bandEnd);
        }
        collectBand(buffer, top, band);
        appendBand(out, band, width);
    }
    out += imageEnd;
    return out;
}
