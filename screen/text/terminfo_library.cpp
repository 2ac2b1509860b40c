#include "terminfo_library.h"

#include "loaded_library.h"

#include <dlfcn.h>

namespace {

// The library's run-time name, which the build's terminfo package gives.
constexpr const char libraryFile[] = TERMINFO_LIBRARY;

TerminfoLibrary functions;
LoadedLibrary terminfo;

template <typename Function> bool bindSymbol(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

const void* bindTerminfo(void* handle) {
    bool bound = bindSymbol(handle, "setupterm", functions.setupterm) &&
                 bindSymbol(handle, "tigetstr", functions.tigetstr) &&
                 bindSymbol(handle, "tigetnum", functions.tigetnum) &&
                 bindSymbol(handle, "tputs", functions.tputs) &&
                 bindSymbol(handle, "tiparm", functions.tiparm);
    return bound ? &functions : nullptr;
}

} // namespace

const TerminfoLibrary* terminfoLibrary() {
    return static_cast<const TerminfoLibrary*>(
        loadLibraryOnce(terminfo, libraryFile, bindTerminfo));
}
