#include "png_picture.h"
#include "program_module.h"

namespace {

ProgramModule<PngPictureFunctions> pngModule = {"png_picture.so", ModuleKind::pngPicture, {}};

} // namespace

bool loadPngPicture() {
    return moduleTable(pngModule) != nullptr;
}

bool writePngPicture(FILE* out, const char* title) {
    const PngPictureFunctions* png = moduleTable(pngModule);
    return png != nullptr && png->write(out, frameBuffer(), title);
}
