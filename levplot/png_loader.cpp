#include "png_picture.h"
#include "program_module.h"

namespace {

using PngWriter = bool (*)(FILE*);

} // namespace

// The PNG writer of the png_picture module, which alone links libpng; a module that cannot be
// loaded is a failed write.
bool writePngPicture(FILE* out) {
    static const auto entry = reinterpret_cast<PngWriter (*)()>(
        programModuleEntry("png_picture.so", "doomsuitePngWriter"));
    static const PngWriter writer = entry == nullptr ? nullptr : entry();
    return writer != nullptr && writer(out);
}
