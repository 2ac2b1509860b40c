#pragma once
// A file of the given bytes opened as a program's WadFile, for the tests of wad/.

#include "temp_dir.h"
#include "wad_file.h"
#include "wad_writer.h"

#include <gtest/gtest.h>

// Whether the header is read and tested right after the open, as the programs do before a walk.
enum class HeaderRead { no, yes };

struct OpenWad {
    TempDir dir;
    WadFile wad;
    explicit OpenWad(const Bytes& bytes, HeaderRead header = HeaderRead::no) {
        writeFileBytes(dir.file("t.wad"), bytes);
        EXPECT_TRUE(openWadFile(wad, dir.file("t.wad").c_str()));
        if (header == HeaderRead::yes) {
            EXPECT_TRUE(readWadHeader(wad));
        }
    }
    ~OpenWad() { closeWadFile(wad); }
};
