#include "unnamed_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr const char* defaultTemporaryFolder = "/tmp";
constexpr mode_t ownerOnly = 0600;

} // namespace

int openUnnamedFile() {
    const char* folder = std::getenv("TMPDIR");
    if (folder == nullptr || folder[0] == '\0') {
        folder = defaultTemporaryFolder;
    }
    int fd = open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, ownerOnly);
    if (fd >= 0) {
        return fd;
    }
    // A missing folder or one whose file system has no unnamed files still leaves memory.
    return memfd_create("archive member", MFD_CLOEXEC);
}
