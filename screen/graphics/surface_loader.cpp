#include "program_module.h"
#include "surface_module.h"
#include "terminal.h"

#include <cstdlib>

namespace {

struct LoadedModule {
    const char* file;
    const char* entryName;
    const SurfaceFunctions* functions = nullptr;
    bool tried = false; // a module that failed to load is not tried again
};

LoadedModule windowModule = {"window_surface.so", windowEntryName};
LoadedModule terminalModule = {"terminal_surface.so", terminalEntryName};

const SurfaceFunctions* loadModule(LoadedModule& module) {
    if (module.tried) {
        return module.functions;
    }
    module.tried = true;
    auto entry =
        reinterpret_cast<SurfaceEntryPoint>(programModuleEntry(module.file, module.entryName));
    module.functions = entry == nullptr ? nullptr : entry();
    return module.functions;
}

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

} // namespace

// A window needs a desktop named in the environment; without one SDL2 is not loaded.
bool openWindowModule() {
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
        return false;
    }
    const SurfaceFunctions* window = loadModule(windowModule);
    return window != nullptr && window->open();
}

int pollWindowModule() {
    return windowModule.functions->poll();
}

void closeWindowModule() {
    windowModule.functions->close();
}

// A terminal picture needs the terminal on standard output; without it libchafa is not loaded.
bool openTerminalModule() {
    TerminalSize size;
    if (!terminalControlsEnabled() || !queryTerminalSize(size)) {
        return false;
    }
    const SurfaceFunctions* terminal = loadModule(terminalModule);
    return terminal != nullptr && terminal->open();
}

int pollTerminalModule() {
    return terminalModule.functions->poll();
}

void closeTerminalModule() {
    terminalModule.functions->close();
}
