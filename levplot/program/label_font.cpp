#include "label_font.h"

#include "program_module.h"
#include "screen.h"

#include <string>

namespace {

constexpr const char* fontFile = "Modern.fon";
constexpr const char* installedFontFile = LEVPLOT_INSTALLED_FONT;

bool registerFontBesideProgram() {
    std::string folder = programFolder();
    return !folder.empty() && registerFonts((folder + LEVPLOT_FONT_FROM_BIN).c_str()) > 0;
}

} // namespace

// The current folder first, as ever; then the data folder beside the program's, laid out alike
// in the build tree and installed; then the one of the configured prefix.
bool registerLabelFont() {
    return registerFonts(fontFile) > 0 || registerFontBesideProgram() ||
           registerFonts(installedFontFile) > 0;
}
