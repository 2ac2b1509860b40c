#include "png_file.h"

#include "frame_buffer.h"

#include <png.h>

#include <cstddef>
#include <cstring>

bool writeFramePng(const std::string& path, const FrameBuffer& buffer) {
    if (buffer.width <= 0 || buffer.height <= 0 ||
        buffer.pixels.size() !=
            static_cast<size_t>(buffer.width) * static_cast<size_t>(buffer.height)) {
        return false;
    }
    png_color colourMap[16];
    for (int i = 0; i < 16; ++i) {
        colourMap[i] = {pcPalette[i].r, pcPalette[i].g, pcPalette[i].b};
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(buffer.width);
    image.height = static_cast<png_uint_32>(buffer.height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 16;
    // Indices above 15 would point past the palette.
    for (uint8_t index : buffer.pixels) {
        if (index > 15) {
            return false;
        }
    }
    int ok = png_image_write_to_file(&image, path.c_str(), 0, buffer.pixels.data(), buffer.width,
                                     colourMap);
    png_image_free(&image);
    return ok != 0;
}
