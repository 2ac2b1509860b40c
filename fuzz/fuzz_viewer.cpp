// The viewer's whole WAD path on an in-memory file: header, map index, and for every map present
// the locator, the vertex load, the drawing into the off-screen buffer and the statistics; for a
// file of MAP01 to MAP99 alone, the same for every map number present.
#include "memory_stream.h"
#include "viewer_maps.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    prepareViewerRuns();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> copy;
    FILE* stream = openMemoryStream(copy, data, size);
    if (stream == nullptr) {
        return 0;
    }
    showEveryMap(loadWadMenu(stream));
    return 0;
}
