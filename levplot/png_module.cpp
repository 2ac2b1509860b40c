#include "png_picture.h"

using PngWriter = bool (*)(FILE*);

extern "C" PngWriter doomsuitePngWriter() {
    return writePngPicture;
}
