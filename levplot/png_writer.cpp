#include "png_writer.h"

#include "frame_buffer.h"

#include <png.h>

#include <cstddef>
#include <cstring>

namespace {

constexpr int paletteEntries = sizeof pcPalette / sizeof pcPalette[0];

// The drawing writes palette indices only, so the pixels are not scanned; a debug build checks
// where the buffer is filled.
bool writable(const FrameBuffer& buffer) {
    return buffer.width > 0 && buffer.height > 0 &&
           buffer.pixels.size() ==
               static_cast<size_t>(buffer.width) * static_cast<size_t>(buffer.height);
}

} // namespace

bool writePalettePng(FILE* out, const FrameBuffer& buffer) {
    if (!writable(buffer)) {
        return false;
    }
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
    int ok =
        png_image_write_to_stdio(&image, out, 0, buffer.pixels.data(), buffer.width, colourMap);
    png_image_free(&image);
    return ok != 0;
}
