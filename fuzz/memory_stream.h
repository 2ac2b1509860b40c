#pragma once
// A fuzz input as a read-only stream, the way the programs read their files.

#include <cstdint>
#include <cstdio>
#include <vector>

// Copies the bytes into `copy`, which must outlive the stream; nullptr for an empty input.
inline FILE* openMemoryStream(std::vector<uint8_t>& copy, const uint8_t* data, size_t size) {
    copy.assign(data, data + size);
    return copy.empty() ? nullptr : fmemopen(copy.data(), copy.size(), "rb");
}
