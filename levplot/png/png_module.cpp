#include "png_picture.h"
#include "png_writer.h"
#include "program_module.h"

extern "C" const void* doomsuiteModuleTable() {
    static const PngPictureFunctions functions = {moduleTag(ModuleKind::pngPicture),
                                                  writePalettePng};
    return &functions;
}
