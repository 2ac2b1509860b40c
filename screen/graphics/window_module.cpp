#include "surface_module.h"
#include "surfaces.h"

extern "C" const SurfaceFunctions* doomsuiteWindowSurface() {
    static const SurfaceFunctions functions = {openWindowSurface, pollWindowSurface,
                                               closeWindowSurface};
    return &functions;
}
