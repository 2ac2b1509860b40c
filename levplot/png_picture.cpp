#include "png_picture.h"

#include "frame_buffer.h"

#include <png.h>

#include <cstring>

bool writePngPicture(FILE* out) {
    const FrameBuffer& buffer = frameBuffer();
    constexpr int paletteEntries = sizeof pcPalette / sizeof pcPalette[0];
    png_color colourMap[paletteEntries];
    for (int i = 0; i < paletteEntries; ++i) {
        colourMap[i] = {pcPalette[i].r, pcPalette[i].g, pcPalette[i].b};
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(buffer.width);
    image.height = static_cast<png_uint_32>(buffer.height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = paletteEntries;
    // Every pixel is a palette index: the drawing keeps the low four bits of a colour.
    int ok =
        png_image_write_to_stdio(&image, out, 0, buffer.pixels.data(), buffer.width, colourMap);
    png_image_free(&image);
    return ok != 0;
}
