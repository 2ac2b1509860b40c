#include "program_module.h"

#include <cstring>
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

// The kinds' names as the refusal prints them.
struct ModuleKindName {
    ModuleKind kind;
    const char* name;
};
constexpr ModuleKindName moduleKindNames[] = {
    {ModuleKind::window, "window"},
    {ModuleKind::terminalPicture, "terminal picture"},
    {ModuleKind::pngPicture, "PNG picture"},
};

const char* moduleKindName(ModuleKind kind) {
    for (const ModuleKindName& named : moduleKindNames) {
        if (named.kind == kind) {
            return named.name;
        }
    }
    return "suite";
}

bool isTagged(const void* table, ModuleKind kind) {
    ModuleTag tag{};
    std::memcpy(&tag, table, sizeof tag);
    ModuleTag wanted = moduleTag(kind);
    return tag.magic == wanted.magic && tag.kind == wanted.kind && tag.version == wanted.version;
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
const void* loadProgramModule(const char* file, ModuleKind kind, LoadedLibrary& library) {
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
    if (loadLibraryOnce(library, path, bindEntry) != nullptr && !isTagged(library.table, kind)) {
        library.table = nullptr; // loaded, but none of its functions is ever called
        library.message = std::string("not a ") + moduleKindName(kind) + " module of this version";
    }
    if (library.table == nullptr) {
        sayNotLoaded(path, library);
    }
    return library.table;
}
