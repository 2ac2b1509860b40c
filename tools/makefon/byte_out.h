#pragma once
// Little-endian output of the file's integers, independent of the host's byte order.

#include "font_file_layout.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline void put8(Bytes& out, size_t at, unsigned value) {
    out[at] = static_cast<uint8_t>(value & 0xFF);
}

inline void put16(Bytes& out, size_t at, unsigned value) {
    put8(out, at, value);
    put8(out, at + 1, value >> 8);
}

inline void put32(Bytes& out, size_t at, uint32_t value) {
    put16(out, at, value & 0xFFFF);
    put16(out, at + 2, value >> 16);
}

// A field of the layout, at its size, in the record that starts at `base`.
inline void putField(Bytes& out, LayoutField field, uint32_t value, size_t base = 0) {
    size_t at = base + field.offset;
    if (field.size == 1) {
        put8(out, at, value);
    } else if (field.size == 2) {
        put16(out, at, value);
    } else {
        put32(out, at, value);
    }
}

inline void append16(Bytes& out, unsigned value) {
    out.resize(out.size() + 2);
    put16(out, out.size() - 2, value);
}

// The text and its terminating NUL.
inline void appendText(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}
