#include "frame_buffer.h"
#include "screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Bytes in the order red, green, blue, alpha, whatever the host's byte order; indices above 15
// show the colour of their low four bits, as the 16-colour display does.
TEST(PaletteToRgba, GivesRedGreenBlueOpaqueAlphaByLowFourBits) {
    struct Case {
        uint8_t index;
        uint8_t rgba[4];
    };
    const Case cases[] = {
        {black, {0x00, 0x00, 0x00, 0xFF}},       {blue, {0x00, 0x00, 0xAA, 0xFF}},
        {brown, {0xAA, 0x55, 0x00, 0xFF}},       {lightRed, {0xFF, 0x55, 0x55, 0xFF}},
        {brightWhite, {0xFF, 0xFF, 0xFF, 0xFF}}, {16, {0x00, 0x00, 0x00, 0xFF}},
        {0x14, {0xAA, 0x00, 0x00, 0xFF}},        {0xFF, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    std::vector<uint8_t> indices;
    for (const Case& c : cases) {
        indices.push_back(c.index);
    }
    std::vector<uint8_t> rgba(3, 0x77); // stale contents are replaced, not appended to
    paletteToRgba(indices, rgba);
    ASSERT_EQ(rgba.size(), indices.size() * 4);
    for (size_t i = 0; i < indices.size(); ++i) {
        for (size_t channel = 0; channel < 4; ++channel) {
            EXPECT_EQ(rgba[i * 4 + channel], cases[i].rgba[channel])
                << "index " << int{cases[i].index} << ", byte " << channel;
        }
    }
}

} // namespace
