#include "surface_module.h"
#include "terminal.h"

#include <cstdlib>
#include <dlfcn.h>
#include <limits.h>
#include <string>
#include <unistd.h>

namespace {

struct LoadedModule {
    const char* file;
    const char* entryName;
    const SurfaceFunctions* functions = nullptr;
    bool tried = false; // a module that failed to load is not tried again
};

LoadedModule windowModule = {"window_surface.so", windowEntryName};
LoadedModule terminalModule = {"terminal_surface.so", terminalEntryName};

// The modules' folder as installed beside the executable's: SUITE_MODULE_DIR is the path from
// the programs' folder to it, the same in the build tree and in an installation.
std::string moduleFolder() {
    char self[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        return {};
    }
    std::string path(self, static_cast<size_t>(length));
    return path.substr(0, path.rfind('/') + 1) + SUITE_MODULE_DIR + "/";
}

// Loaded once, never unloaded: the libraries behind a surface keep their own exit handlers.
const SurfaceFunctions* loadModule(LoadedModule& module) {
    if (module.tried) {
        return module.functions;
    }
    module.tried = true;
    std::string folder = moduleFolder();
    void* handle = folder.empty() ? nullptr
                                  : dlopen((folder + module.file).c_str(), RTLD_NOW | RTLD_LOCAL);
    auto entry = handle == nullptr
                     ? nullptr
                     : reinterpret_cast<SurfaceEntryPoint>(dlsym(handle, module.entryName));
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
