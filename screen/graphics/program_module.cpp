#include "program_module.h"

#include <dlfcn.h>
#include <limits.h>
#include <string>
#include <unistd.h>

namespace {

// The modules' folder as installed beside the programs' own: SUITE_MODULE_DIR is the path from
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

} // namespace

void* programModuleEntry(const char* file, const char* entryName) {
    std::string folder = moduleFolder();
    void* handle = folder.empty() ? nullptr : dlopen((folder + file).c_str(), RTLD_NOW | RTLD_LOCAL);
    return handle == nullptr ? nullptr : dlsym(handle, entryName);
}
