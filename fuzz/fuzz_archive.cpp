// The archive reader on an in-memory file, and the launcher's first-map walk over each WAD it
// keeps, as lvljump takes an archive.
#include "archive_wads.h"
#include "first_map.h"
#include "wad_file.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int fd = memfd_create("fuzz input", MFD_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    if (write(fd, data, size) == static_cast<ssize_t>(size)) {
        // The reader opens a path, as the programs give it; this one names the memory file.
        std::string path = "/proc/self/fd/" + std::to_string(fd);
        ArchiveWads archive;
        if (openArchiveWads(path.c_str(), archive) == ArchiveStatus::opened) {
            for (ArchiveWad& wad : archive.wads) {
                WadFile file;
                attachWadStream(file, wad.stream);
                if (readWadHeader(file)) {
                    findFirstMarkers(file);
                }
            }
        }
        closeArchiveWads(archive);
    }
    close(fd);
    return 0;
}
