#include "label_font.h"

#include "screen.h"

namespace {

constexpr const char* fontFile = "Modern.fon";
constexpr const char* installedFontFile = LEVPLOT_INSTALLED_FONT;

} // namespace

// The current folder first, as ever; then the copy an install of the suite put in its data
// folder, so the viewer starts from any folder.
bool registerLabelFont() {
    return registerFonts(fontFile) > 0 || registerFonts(installedFontFile) > 0;
}
