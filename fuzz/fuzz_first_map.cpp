// The launcher's header test and first-map search on an in-memory file.
#include "first_map.h"
#include "memory_stream.h"
#include "wad_file.h"

#include <cstdint>
#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> copy;
    FILE* stream = openMemoryStream(copy, data, size);
    if (stream == nullptr) {
        return 0;
    }
    WadFile wad;
    attachWadStream(wad, stream);
    if (readWadHeader(wad)) {
        findFirstMap(wad);
    }
    closeWadFile(wad);
    return 0;
}
