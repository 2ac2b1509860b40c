#include "png_file.h"

#include "frame_buffer.h"
#include "png_writer.h"

#include <png.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

bool writeFramePng(const std::string& path, const FrameBuffer& buffer) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    bool written = writePalettePng(out, buffer);
    written = std::fclose(out) == 0 && written;
    if (!written) {
        std::remove(path.c_str());
    }
    return written;
}

bool readFramePng(const std::string& path, FrameBuffer& buffer) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    buffer.width = static_cast<int>(image.width);
    buffer.height = static_cast<int>(image.height);
    buffer.pixels.assign(rgb.size() / 3, 0);
    for (size_t i = 0; i < buffer.pixels.size(); ++i) {
        int index = 0;
        while (index < 16 && (pcPalette[index].r != rgb[3 * i] ||
                              pcPalette[index].g != rgb[3 * i + 1] ||
                              pcPalette[index].b != rgb[3 * i + 2])) {
            ++index;
        }
        if (index == 16) {
            return false;
        }
        buffer.pixels[i] = static_cast<uint8_t>(index);
    }
    return true;
}
