#include "program_module.h"
#include "surfaces.h"

const SurfaceHost* program = nullptr;

extern "C" const void* doomsuiteModuleTable() {
    static const SurfaceFunctions functions = {moduleTag(ModuleKind::window), openWindowSurface,
                                               pollWindowSurface, closeWindowSurface};
    return &functions;
}
