/* The export's PNG files' image data compressed again, to weigh a compressor's setting against
 * the one the export uses: each file's rows read back through libpng, laid out as the export lays
 * them (4-bit packed, no filter), compressed whole in one call, and the streams' total bytes
 * printed. The compressor's instructions are callgrind's, collected inside its one call:
 *   valgrind --tool=callgrind --toggle-collect='libdeflate_zlib_compress' --toggle-collect='deflate'
 *   png_levels SETTING file.png...
 * SETTING is libdeflate:LEVEL, or zlib:LEVEL[:CHAIN] (deflateTune's longest chain, the other
 * limits at their most). */
#include <libdeflate.h>
#include <png.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

enum { filterNone = 0, zlibWindowBits = 15, zlibMemLevel = 8, longestMatch = 258 };

struct Setting {
    int zlib; /* 0: libdeflate */
    int level;
    int chain; /* 0: the level's own */
};

static int parseSetting(const char* text, struct Setting* setting) {
    memset(setting, 0, sizeof *setting);
    if (sscanf(text, "libdeflate:%d", &setting->level) == 1) {
        return setting->level >= 0 && setting->level <= 12;
    }
    setting->zlib = 1;
    int fields = sscanf(text, "zlib:%d:%d", &setting->level, &setting->chain);
    return fields >= 1 && setting->level >= 0 && setting->level <= Z_BEST_COMPRESSION &&
           setting->chain >= 0;
}

/* The image data of one 4-bit palette PNG as the export hands it to the compressor; NULL when
   the file is no such picture. */
static uint8_t* readScanlines(const char* path, size_t* size) {
    FILE* in = fopen(path, "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png != NULL ? png_create_info_struct(png) : NULL;
    uint8_t* volatile rows = NULL;
    if (in == NULL || info == NULL || setjmp(png_jmpbuf(png))) {
        free(rows);
        rows = NULL;
    } else {
        png_init_io(png, in);
        png_read_info(png, info);
        const png_uint_32 height = png_get_image_height(png, info);
        const size_t stride = 1 + png_get_rowbytes(png, info);
        if (png_get_bit_depth(png, info) == 4 && png_get_interlace_type(png, info) == 0 &&
            (rows = malloc(stride * height)) != NULL) {
            for (png_uint_32 y = 0; y < height; ++y) {
                rows[y * stride] = filterNone;
                png_read_row(png, rows + y * stride + 1, NULL);
            }
            *size = stride * height;
        }
    }
    png_destroy_read_struct(&png, &info, NULL);
    if (in != NULL) {
        fclose(in);
    }
    return rows;
}

/* The zlib stream's bytes; 0 when it could not be made. */
static size_t compressedSize(const struct Setting* setting, const uint8_t* rows, size_t size) {
    size_t bytes = 0;
    if (!setting->zlib) {
        struct libdeflate_compressor* compressor = libdeflate_alloc_compressor(setting->level);
        size_t bound = compressor != NULL ? libdeflate_zlib_compress_bound(compressor, size) : 0;
        uint8_t* stream = malloc(bound + 1);
        if (stream != NULL && bound != 0) {
            bytes = libdeflate_zlib_compress(compressor, rows, size, stream, bound);
        }
        free(stream);
        libdeflate_free_compressor(compressor);
        return bytes;
    }
    z_stream z;
    memset(&z, 0, sizeof z);
    if (deflateInit2(&z, setting->level, Z_DEFLATED, zlibWindowBits, zlibMemLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        return 0;
    }
    if (setting->chain != 0) {
        deflateTune(&z, longestMatch, longestMatch, longestMatch, setting->chain);
    }
    uLong bound = deflateBound(&z, (uLong)size);
    uint8_t* stream = malloc(bound);
    z.next_in = (Bytef*)rows;
    z.avail_in = (uInt)size;
    z.next_out = stream;
    z.avail_out = (uInt)bound;
    if (stream != NULL && deflate(&z, Z_FINISH) == Z_STREAM_END) {
        bytes = z.total_out;
    }
    deflateEnd(&z);
    free(stream);
    return bytes;
}

int main(int argc, char** argv) {
    struct Setting setting;
    if (argc < 3 || !parseSetting(argv[1], &setting)) {
        fprintf(stderr, "usage: png_levels libdeflate:LEVEL|zlib:LEVEL[:CHAIN] file.png...\n");
        return 1;
    }
    size_t total = 0;
    for (int i = 2; i < argc; ++i) {
        size_t size = 0;
        uint8_t* rows = readScanlines(argv[i], &size);
        size_t bytes = rows != NULL ? compressedSize(&setting, rows, size) : 0;
        free(rows);
        if (bytes == 0) {
            fprintf(stderr, "png_levels: %s: not compressed\n", argv[i]);
            return 1;
        }
        total += bytes;
    }
    printf("%s %zu\n", argv[1], total);
    return 0;
}
