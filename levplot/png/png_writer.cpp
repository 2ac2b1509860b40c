#include "png_writer.h"

#include "frame_buffer.h"

#include <png.h>

#include <cstddef>
#include <vector>

namespace {

constexpr int paletteEntries = sizeof pcPalette / sizeof pcPalette[0];
constexpr int bitsPerPixel = 4; // 16 colours
constexpr int highHalf = 4;

bool writable(const FrameBuffer& buffer) {
    return buffer.width > 0 && buffer.height > 0 &&
           buffer.pixels.size() ==
               static_cast<size_t>(buffer.width) * static_cast<size_t>(buffer.height);
}

// libpng's failures end the write quietly: the caller reports them.
[[noreturn]] void failed(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void warned(png_structp, png_const_charp) {}

// Two pixels a byte, the first in the high half; a last odd pixel leaves the low half zero.
// Every index is below 16: the drawing's one colour is masked by pcColourMask where it is set.
void packRow(const uint8_t* row, int width, uint8_t* packed) {
    const int pairs = width / 2;
    for (int k = 0; k < pairs; ++k) {
        packed[k] = static_cast<uint8_t>(row[2 * k] << highHalf | row[2 * k + 1]);
    }
    if (width % 2 != 0) {
        packed[pairs] = static_cast<uint8_t>(row[width - 1] << highHalf);
    }
}

// The header, the sRGB mark and palette, then the packed rows. Holds nothing that needs
// destroying, since a failure leaves it by longjmp.
bool writeRows(png_structp png, png_infop info, const FrameBuffer& buffer, uint8_t* packed,
               const char* title) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_color colourMap[paletteEntries];
    for (int i = 0; i < paletteEntries; ++i) {
        colourMap[i] = {pcPalette[i].r, pcPalette[i].g, pcPalette[i].b};
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(buffer.width),
                 static_cast<png_uint_32>(buffer.height), bitsPerPixel, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_set_PLTE(png, info, colourMap, paletteEntries);
    char key[] = "Title";
    png_text text{};
    if (title != nullptr && title[0] != '\0') {
        text.compression = PNG_TEXT_COMPRESSION_NONE;
        text.key = key;
        text.text = const_cast<char*>(title); // libpng only reads it
        png_set_text(png, info, &text, 1);
    }
    png_write_info(png, info);
    const size_t width = static_cast<size_t>(buffer.width);
    for (int y = 0; y < buffer.height; ++y) {
        packRow(buffer.pixels.data() + static_cast<size_t>(y) * width, buffer.width, packed);
        png_write_row(png, packed);
    }
    png_write_end(png, nullptr);
    return true;
}

} // namespace

bool writePalettePng(FILE* out, const FrameBuffer& buffer, const char* title) {
    if (!writable(buffer)) {
        return false;
    }
    std::vector<uint8_t> packed(static_cast<size_t>(buffer.width) / 2 + 1);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failed, warned);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = info != nullptr;
    if (ok) {
        png_init_io(png, out);
        ok = writeRows(png, info, buffer, packed.data(), title);
    }
    png_destroy_write_struct(&png, &info);
    return ok;
}
