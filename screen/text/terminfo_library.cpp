#include "terminfo_library.h"

#include "loaded_library.h"

#include <dlfcn.h>

namespace {

// The library's run-time name, which the build's terminfo package gives.
constexpr const char libraryFile[] = TERMINFO_LIBRARY;

TerminfoLibrary functions;
LoadedLibrary terminfo;

template <typename Function> bool bind(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

const void* bindTerminfo(void* handle) {
    bool bound = bind(handle, "setupterm", functions.setupterm) &&
                 bind(handle, "tigetstr", functions.tigetstr) &&
                 bind(handle, "tigetnum", functions.tigetnum) &&
                 bind(handle, "tputs", functions.tputs) && bind(handle, "tiparm", functions.tiparm);
    return bound ? &functions : nullptr;
}

} // namespace

const TerminfoLibrary* terminfoLibrary() {
    return static_cast<const TerminfoLibrary*>(
        loadLibraryOnce(terminfo, libraryFile, bindTerminfo));
}
