#include "terminfo_library.h"

#include <dlfcn.h>

namespace {

// The library's run-time name, which the build's terminfo package gives.
constexpr const char libraryFile[] = TERMINFO_LIBRARY;

template <typename Function> bool bind(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

bool load(TerminfoLibrary& library) {
    void* handle = dlopen(libraryFile, RTLD_NOW | RTLD_LOCAL);
    return handle != nullptr && bind(handle, "setupterm", library.setupterm) &&
           bind(handle, "tigetstr", library.tigetstr) &&
           bind(handle, "tigetnum", library.tigetnum) && bind(handle, "tputs", library.tputs) &&
           bind(handle, "tiparm", library.tiparm);
}

} // namespace

// Loaded once, never unloaded.
const TerminfoLibrary* terminfoLibrary() {
    static TerminfoLibrary library;
    static const bool loaded = load(library);
    return loaded ? &library : nullptr;
}
