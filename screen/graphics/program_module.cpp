#include "program_module.h"

#include <dlfcn.h>
#include <filesystem>
#include <limits.h>
#include <unistd.h>

namespace {

using ModuleEntry = const void* (*)();

const void* bindEntry(void* handle) {
    auto entry = reinterpret_cast<ModuleEntry>(dlsym(handle, moduleEntryName));
    return entry != nullptr ? entry() : nullptr;
}

} // namespace

std::string programFolder() {
    char self[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        return {};
    }
    std::string path(self, static_cast<size_t>(length));
    return path.substr(0, path.rfind('/') + 1);
}

// SUITE_MODULE_DIR is the path from the programs' folder to the modules', the same in the build
// tree and in an installation; the program's folder has no links, so the path is named without
// its "..".
const void* loadProgramModule(const char* file, LoadedLibrary& library) {
    if (library.tried) {
        return library.table;
    }
    std::string folder = programFolder();
    std::string path =
        std::filesystem::path(folder + SUITE_MODULE_DIR + "/" + file).lexically_normal().string();
    if (folder.empty()) {
        library.tried = true; // a path without the folder would be looked up from the current one
        library.message = "the program's own path cannot be read";
    }
    if (loadLibraryOnce(library, path, bindEntry) == nullptr) {
        sayNotLoaded(path, library);
    }
    return library.table;
}
