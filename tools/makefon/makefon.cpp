// makefon HERSHEY.jhf OUT.fon: writes the Hershey font's characters 32 to 126 as the vector
// font "Modern" in a Windows font file.

#include "fon_container.h"
#include "hershey_glyphs.h"
#include "vector_font.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

constexpr const char* faceName = "Modern";
constexpr int firstChar = 32;
constexpr int lastChar = 126;

bool readText(const char* path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

bool writeBytes(const char* path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: makefon HERSHEY.jhf OUT.fon\n");
        return 1;
    }
    std::string text;
    if (!readText(argv[1], text)) {
        std::fprintf(stderr, "makefon: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<HersheyGlyph> glyphs;
    std::string reason;
    Bytes font;
    if (!parseHersheyGlyphs(text, glyphs, reason) ||
        !buildVectorFont(glyphs, firstChar, lastChar, faceName, font, reason)) {
        std::fprintf(stderr, "makefon: %s: %s\n", argv[1], reason.c_str());
        return 1;
    }
    if (!writeBytes(argv[2], buildFontFile({font}, faceName))) {
        std::fprintf(stderr, "makefon: cannot write %s\n", argv[2]);
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
