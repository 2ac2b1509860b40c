#pragma once
// A lump's bytes one at a time, read from it block by block: the text lumps' readers.

#include "record_reader.h"

#include <cstdint>
#include <limits>

inline constexpr int noByte = -1;

struct ByteStream {
    RecordReader reader;
    const uint8_t* at = nullptr;
    const uint8_t* end = nullptr;
};

inline void startByteStream(ByteStream& s, WadFile& wad, LumpLocation lump) {
    startBytes(s.reader, wad, lump, std::numeric_limits<int64_t>::max());
    s.at = nullptr;
    s.end = nullptr;
}

// The next byte, not taken; noByte after the lump's last.
inline int peekByte(ByteStream& s) {
    if (s.at == s.end) {
        size_t length = 0;
        s.at = nextBlock(s.reader, length);
        s.end = s.at + length;
        if (length == 0) {
            return noByte;
        }
    }
    return *s.at;
}

inline int takeByte(ByteStream& s) {
    int c = peekByte(s);
    if (c != noByte) {
        ++s.at;
    }
    return c;
}
