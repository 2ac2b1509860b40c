#include "libarchive_calls.h"

#include <dlfcn.h>

namespace {

// The library the build's headers are of, by its soname.
constexpr const char libraryFile[] = LIBARCHIVE_LIBRARY;

LibarchiveCalls calls;
const LibarchiveCalls* loaded = nullptr;
bool tried = false;
std::string loaderWords;

template <typename Function> bool bind(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

bool bindCalls(void* handle) {
    return bind(handle, "archive_read_new", calls.readNew) &&
           bind(handle, "archive_read_free", calls.readFree) &&
           bind(handle, "archive_read_support_format_zip_seekable", calls.supportZipSeekable) &&
           bind(handle, "archive_read_support_format_zip_streamable", calls.supportZipStreamable) &&
           bind(handle, "archive_read_support_format_7zip", calls.support7zip) &&
           bind(handle, "archive_read_open_fd", calls.openFd) &&
           bind(handle, "archive_read_next_header", calls.nextHeader) &&
           bind(handle, "archive_read_data", calls.readData) &&
           bind(handle, "archive_read_data_skip", calls.dataSkip) &&
           bind(handle, "archive_error_string", calls.errorString) &&
           bind(handle, "archive_entry_pathname", calls.pathname) &&
           bind(handle, "archive_entry_pathname_utf8", calls.pathnameUtf8) &&
           bind(handle, "archive_entry_filetype", calls.filetype) &&
           bind(handle, "archive_entry_is_encrypted", calls.isEncrypted) &&
           bind(handle, "archive_entry_size_is_set", calls.sizeIsSet) &&
           bind(handle, "archive_entry_size", calls.size);
}

} // namespace

const LibarchiveCalls* libarchiveCalls(std::string& words) {
    if (!tried) {
        tried = true;
        dlerror(); // a message left by an earlier call is not this library's
        // Never closed: the library keeps what it set up for the run.
        void* handle = dlopen(libraryFile, RTLD_NOW | RTLD_LOCAL);
        loaded = handle != nullptr && bindCalls(handle) ? &calls : nullptr;
        const char* said = loaded == nullptr ? dlerror() : nullptr;
        loaderWords = said != nullptr ? said : "libarchive not loaded";
    }
    words = loaded == nullptr ? loaderWords : std::string();
    return loaded;
}
