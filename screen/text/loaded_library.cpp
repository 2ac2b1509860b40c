#include "loaded_library.h"

#include "shown_text.h"

#include <cstdio>
#include <dlfcn.h>

namespace {

std::string loaderMessage() {
    const char* said = dlerror();
    return said != nullptr ? said : "not loaded";
}

} // namespace

const void* loadLibraryOnce(LoadedLibrary& library, const std::string& path, LibraryBinder bind) {
    if (library.tried) {
        return library.table;
    }
    library.tried = true;
    dlerror(); // a message left by an earlier call is not this library's
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    library.table = handle != nullptr ? bind(handle) : nullptr;
    if (library.table == nullptr) {
        library.message = loaderMessage();
    }
    return library.table;
}

void sayNotLoaded(const std::string& path, const LoadedLibrary& library) {
    std::fprintf(stderr, "Can't load %s: %s\n", shownText(stderr, path.c_str()).text(),
                 shownText(stderr, library.message.c_str()).text());
}
