#include "frame_buffer.h"
#include "png_writer.h"

namespace {

using PngWriter = bool (*)(FILE*);

bool writeFrame(FILE* out) {
    return writePalettePng(out, frameBuffer());
}

} // namespace

extern "C" PngWriter doomsuitePngWriter() {
    return writeFrame;
}
