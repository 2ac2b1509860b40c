#include "surface_module.h"
#include "surfaces.h"

extern "C" const SurfaceFunctions* doomsuiteTerminalSurface() {
    static const SurfaceFunctions functions = {openTerminalPicture, pollTerminalPicture,
                                               closeTerminalPicture};
    return &functions;
}
