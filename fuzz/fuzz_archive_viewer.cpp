// The viewer on an archive in memory: its WADs read out, the maps of all of them indexed, and
// every map present shown from the WAD that holds it, as the menus show it.
#include "viewer_maps.h"
#include "viewer_state.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    prepareViewerRuns();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int fd = memfd_create("fuzz input", MFD_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    // The viewer opens a path, as typed; this one names the memory file.
    std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (write(fd, data, size) == static_cast<ssize_t>(size) && openViewerWad(path.c_str())) {
        showEveryMap(loadOpenFileMenu());
    } else {
        resetViewerState();
    }
    close(fd);
    return 0;
}
