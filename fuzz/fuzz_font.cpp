// The font reader on any bytes; whatever it accepts has every character drawn through the
// renderer at the labels' size, and a short text at two more sizes.
#include "font_render.h"
#include "screen.h"

#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

void ignorePixel(void*, int, int) {}
void ignoreLine(void*, double, double, double, double) {}

// Every code from 1 to 255, as one text.
std::string allCharacters() {
    std::string text;
    for (int code = 1; code < 256; ++code) {
        text.push_back(static_cast<char>(code));
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // registerFonts takes a file name: the bytes go into a memory file.
    int fd = memfd_create("font", 0);
    if (fd < 0) {
        return 0;
    }
    if (write(fd, data, size) == static_cast<ssize_t>(size)) {
        std::string path = "/proc/self/fd/" + std::to_string(fd);
        if (registerFonts(path.c_str()) > 0) {
            static const std::string everyCharacter = allCharacters();
            GlyphSink sink{ignorePixel, ignoreLine, nullptr};
            if (selectFont("t'Modern'h8w6b") > 0) {
                renderFontText(everyCharacter.c_str(), 0, 0, sink);
            }
            for (const char* options : {"h200w3b", "t'x'h1w400b"}) {
                if (selectFont(options) > 0) {
                    renderFontText("ESC", 0, 0, sink);
                }
            }
        }
    }
    close(fd);
    return 0;
}
