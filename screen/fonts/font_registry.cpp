#include "font_registry.h"

#include "font_select.h"
#include "screen.h"

#include <cstdlib>

namespace {

std::vector<RegisteredFont> registry;
CurrentFont current;

// The last successful selection: the viewer selects the same font before every label, so the
// same options against the same registry give the same choice without a new search.
struct LastSelection {
    std::string options;
    CurrentFont font;
    int result = 0;
};
LastSelection last;

// registerFonts' failures; 0 stands for a well-formed file that holds no font.
constexpr int registerCannotRead = -1; // missing, unreadable, or too large
constexpr int registerMalformed = -2;  // not a font file, or damaged

std::string canonicalName(const char* file) {
    char* resolved = realpath(file, nullptr);
    if (resolved == nullptr) {
        return file;
    }
    std::string name(resolved);
    std::free(resolved);
    return name;
}

} // namespace

const std::vector<RegisteredFont>& registeredFonts() {
    return registry;
}

const CurrentFont& currentFont() {
    return current;
}

void forgetFonts() {
    registry.clear();
    current = CurrentFont{};
    last = LastSelection{};
}

// Reading a file again replaces the fonts it gave before instead of listing them twice; a
// failed read changes nothing. The current font stays drawable until the next selection.
int registerFonts(const char* file) {
    std::vector<FontFace> fonts;
    switch (file == nullptr ? FontFileStatus::cannotRead : readFontFile(file, fonts)) {
    case FontFileStatus::ok:
        break;
    case FontFileStatus::noFonts:
        return 0;
    case FontFileStatus::cannotRead:
        return registerCannotRead;
    case FontFileStatus::malformed:
        return registerMalformed;
    }
    last = LastSelection{};
    std::string name = canonicalName(file);
    std::erase_if(registry, [&](const RegisteredFont& entry) { return entry.file == name; });
    for (FontFace& font : fonts) {
        registry.push_back({std::make_shared<const FontFace>(std::move(font)), name});
    }
    return static_cast<int>(fonts.size());
}

// Returns the chosen font's place in the registry, from 1.
int selectFont(const char* options) {
    if (options == nullptr) {
        return -1;
    }
    if (last.result > 0 && last.options == options) {
        current = last.font;
        return last.result;
    }
    FontRequest request;
    parseFontOptions(options, request);
    std::vector<const FontFace*> fonts;
    for (const RegisteredFont& entry : registry) {
        fonts.push_back(entry.font.get());
    }
    FontChoice choice{};
    if (!chooseFont(fonts, request, choice)) {
        return -1;
    }
    current = {registry[choice.index].font, choice.scaleX, choice.scaleY};
    last = {options, current, static_cast<int>(choice.index) + 1};
    return last.result;
}
