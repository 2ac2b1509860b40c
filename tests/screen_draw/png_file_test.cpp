#include "draw_test_support.h"
#include "png_file.h"
#include "synthetic_map.h"
#include "temp_dir.h"

#include <png.h>

#include <cstring>

namespace {

// Reads a PNG back as RGB; empty when it cannot be read.
std::vector<uint8_t> readPngRgb(const std::string& path, int& width, int& height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> rgb;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return rgb;
    }
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
        rgb.clear();
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    png_image_free(&image);
    return rgb;
}

// The picture a person looks at: it comes back from the file pixel for pixel in the palette's
// colours.
TEST_F(DrawTest, MapPictureRoundTripsThroughPng) {
    freshBuffer(320, 240);
    ASSERT_TRUE(drawSyntheticMap());
    TempDir dir;
    std::string path = dir.file("map.png");
    ASSERT_TRUE(writeFramePng(path, frameBuffer()));

    int width = 0, height = 0;
    std::vector<uint8_t> rgb = readPngRgb(path, width, height);
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 240);
    ASSERT_EQ(rgb.size(), size_t{320 * 240 * 3});
    size_t mismatches = 0;
    for (size_t i = 0; i < frameBuffer().pixels.size(); ++i) {
        const PaletteColour& colour = pcPalette[frameBuffer().pixels[i]];
        mismatches +=
            rgb[3 * i] != colour.r || rgb[3 * i + 1] != colour.g || rgb[3 * i + 2] != colour.b;
    }
    EXPECT_EQ(mismatches, 0u);
}

// Every palette index comes back where it was written: a lone pixel, an odd width whose last
// pixel fills half a byte, and noise too large for one chunk of the compressed stream.
TEST(PngWriter, PixelsComeBackExactlyAndTheFileEnds) {
    struct Case {
        const char* what;
        int width, height;
    };
    const Case cases[] = {{"one pixel", 1, 1}, {"odd width", 5, 3}, {"noise", 2049, 1100}};
    const uint8_t fileEnd[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    TempDir dir;
    for (const Case& c : cases) {
        FrameBuffer written;
        written.width = c.width;
        written.height = c.height;
        written.pixels.resize(static_cast<size_t>(c.width) * static_cast<size_t>(c.height));
        uint32_t noise = 12345;
        for (uint8_t& pixel : written.pixels) {
            noise = noise * 1103515245u + 12345u;
            pixel = static_cast<uint8_t>((noise >> 16) & pcColourMask);
        }
        written.pixels.back() = pcColourMask; // white, the last index, in the last half byte
        std::string path = dir.file(std::string(c.what) + ".png");
        ASSERT_TRUE(writeFramePng(path, written)) << c.what;
        FrameBuffer read;
        ASSERT_TRUE(readFramePng(path, read)) << c.what;
        EXPECT_EQ(read.width, c.width) << c.what;
        EXPECT_EQ(read.height, c.height) << c.what;
        EXPECT_TRUE(read.pixels == written.pixels) << c.what;
        std::vector<uint8_t> bytes = readFileBytes(path);
        ASSERT_GE(bytes.size(), sizeof fileEnd) << c.what;
        EXPECT_EQ(std::memcmp(bytes.data() + bytes.size() - sizeof fileEnd, fileEnd, sizeof fileEnd),
                  0)
            << c.what;
    }
}

TEST_F(DrawTest, PngWriterRefusesWhatItCannotWrite) {
    TempDir dir;
    freshBuffer(8, 8);
    EXPECT_FALSE(writeFramePng(dir.file("no such folder/map.png"), frameBuffer()));
    freshBuffer(0, 0);
    EXPECT_FALSE(writeFramePng(dir.file("empty.png"), frameBuffer()));
    EXPECT_EQ(listFolder(dir.path()), std::vector<std::string>{});
}

} // namespace
