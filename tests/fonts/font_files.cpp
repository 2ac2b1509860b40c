/*
 * Finds the font files the tests use and takes them apart. fontResources walks a .FON's resource
 * table on its own, so a test can aim at offsets without asking the reader under test, while
 * readExactCopy hands bytes to that reader.
 */
#include "font_files.h"

#include "run_program.h"

#include <cstring>
#include <memory>
#include <unistd.h>

std::string wineFontPath(const std::string& name) {
    return "/usr/share/wine/fonts/" + name;
}

bool haveWineFonts() {
    return access(wineFontPath("sserife.fon").c_str(), R_OK) == 0 &&
           access(wineFontPath("smalle.fon").c_str(), R_OK) == 0 &&
           access(wineFontPath("coure.fon").c_str(), R_OK) == 0;
}

std::string modernFonPath() {
    return builtShareDir() + "/Modern.fon";
}

std::vector<ResourceSpan> fontResources(const FontBytes& file) {
    std::vector<ResourceSpan> spans;
    size_t ne = peek16(file, 0x3C) | (size_t{peek16(file, 0x3E)} << 16);
    size_t table = ne + peek16(file, ne + 0x24);
    unsigned shift = peek16(file, table);
    // A zero type word ends the table. Records of other types are stepped over by their 8-byte
    // head and 12-byte entries. With shift 4 an offset word of 0x20 means byte 0x200.
    for (size_t at = table + 2; peek16(file, at) != 0;) {
        unsigned type = peek16(file, at);
        unsigned count = peek16(file, at + 2);
        for (unsigned i = 0; i < count; ++i) {
            size_t entry = at + 8 + i * 12;
            if (type == 0x8008) {
                spans.push_back({size_t{peek16(file, entry)} << shift,
                                 size_t{peek16(file, entry + 2)} << shift});
            }
        }
        at += 8 + count * 12;
    }
    return spans;
}

FontFileStatus readExactCopy(const FontBytes& bytes, std::vector<FontFace>& fonts) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size() + (bytes.empty() ? 1 : 0)]);
    // data() of an empty vector may be null, which memcpy must not get; the length passed on is
    // still 0.
    if (!bytes.empty()) {
        std::memcpy(copy.get(), bytes.data(), bytes.size());
    }
    return readFontFileBytes(copy.get(), bytes.size(), fonts);
}
