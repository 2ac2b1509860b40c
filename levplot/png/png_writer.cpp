#include "png_writer.h"

#include "frame_buffer.h"

#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

constexpr int paletteEntries = sizeof pcPalette / sizeof pcPalette[0];
constexpr int bitsPerPixel = 4; // 16 colours
constexpr int highHalf = 4;
constexpr uint8_t noFilter = 0; // the row filter byte: every filter makes these pictures larger
// The pictures are mostly black, and their best matches lie a row up, behind some 500 black
// positions of the same hash: level 9's search reaches them, at 1.5 times level 8's cost, which
// is more than the export may spend; level 8 searches further than zlib's default (README,
// Performance).
constexpr int deflateLevel = 8;
// The compressed stream is cut into IDAT chunks of at most this many bytes.
constexpr size_t idatChunkLimit = size_t{1} << 20;
constexpr png_byte idatName[] = "IDAT";
constexpr png_byte iendName[] = "IEND";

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

// The image data before compression: each row its filter byte, then its packed pixels.
std::vector<uint8_t> scanlines(const FrameBuffer& buffer) {
    const size_t width = static_cast<size_t>(buffer.width);
    const size_t stride = 1 + (width + 1) / 2;
    std::vector<uint8_t> rows(stride * static_cast<size_t>(buffer.height));
    for (size_t y = 0; y < static_cast<size_t>(buffer.height); ++y) {
        uint8_t* line = rows.data() + y * stride;
        line[0] = noFilter;
        packRow(buffer.pixels.data() + y * width, buffer.width, line + 1);
    }
    return rows;
}

// The scanlines as one zlib stream; empty when it could not be made.
std::vector<uint8_t> compressed(const std::vector<uint8_t>& rows) {
    std::vector<uint8_t> stream;
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(deflateLevel);
    if (compressor == nullptr) {
        return stream;
    }
    stream.resize(libdeflate_zlib_compress_bound(compressor, rows.size()));
    stream.resize(libdeflate_zlib_compress(compressor, rows.data(), rows.size(), stream.data(),
                                           stream.size()));
    libdeflate_free_compressor(compressor);
    return stream;
}

// The header, the sRGB mark and palette, the title's tEXt when there is one, the IDAT chunks of
// the stream, then IEND. Holds nothing that needs destroying, since a failure leaves it by
// longjmp.
bool writeChunks(png_structp png, png_infop info, const FrameBuffer& buffer,
                 const std::vector<uint8_t>& stream, const char* title) {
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
    for (size_t at = 0; at < stream.size(); at += idatChunkLimit) {
        png_write_chunk(png, idatName, stream.data() + at,
                        std::min(idatChunkLimit, stream.size() - at));
    }
    // libpng's own end asks for IDAT written by its row writer; the last chunk is written alike.
    png_write_chunk(png, iendName, nullptr, 0);
    return true;
}

} // namespace

bool writePalettePng(FILE* out, const FrameBuffer& buffer, const char* title) {
    if (!writable(buffer)) {
        return false;
    }
    const std::vector<uint8_t> stream = compressed(scanlines(buffer));
    if (stream.empty()) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failed, warned);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = info != nullptr;
    if (ok) {
        png_init_io(png, out);
        ok = writeChunks(png, info, buffer, stream, title);
    }
    png_destroy_write_struct(&png, &info);
    return ok;
}
