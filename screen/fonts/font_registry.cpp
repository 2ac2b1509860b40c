#include "font_registry.h"

#include "font_select.h"
#include "screen.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

CurrentFont currentFontState;

namespace {

std::vector<RegisteredFont> registry;

// The last successful selection: the viewer selects the same font before every label, so the
// same options against the same registry give the same choice without a new search.
struct LastSelection {
    std::string options;
    double textScale = 1; // the scale the choice was made at
    CurrentFont font;
    int result = 0;
};
LastSelection last;
double textScale = 1;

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

int scaledSize(int size, double scale) {
    return static_cast<int>(std::lround(size * scale));
}

} // namespace

const std::vector<RegisteredFont>& registeredFonts() {
    return registry;
}

void forgetFonts() {
    registry.clear();
    currentFontState = CurrentFont{};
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

int selectFont(const char* options) {
    if (options == nullptr) {
        return -1;
    }
    return selectFont(std::string_view(options));
}

namespace {

// Equal options; one of 8 to 16 bytes compared as two overlapping words, so the selection
// repeated before every label makes no library call (README, Performance).
bool sameOptions(std::string_view a, std::string_view b) {
    constexpr size_t word = sizeof(uint64_t);
    if (a.size() != b.size()) {
        return false;
    }
    if (a.size() < word || a.size() > 2 * word) {
        return a == b;
    }
    uint64_t a0, a1, b0, b1;
    std::memcpy(&a0, a.data(), word);
    std::memcpy(&b0, b.data(), word);
    std::memcpy(&a1, a.data() + a.size() - word, word);
    std::memcpy(&b1, b.data() + b.size() - word, word);
    return a0 == b0 && a1 == b1;
}

} // namespace

// Returns the chosen font's place in the registry, from 1. The size asked is scaled to the
// surface; when nothing fits the scaled size, the size as asked is chosen.
int selectFont(std::string_view options) {
    if (last.result > 0 && last.textScale == textScale && sameOptions(last.options, options)) {
        // Assigned only when it differs: a copy of the font's shared pointer is two atomic steps.
        if (currentFontState.font != last.font.font ||
            currentFontState.scaleX != last.font.scaleX ||
            currentFontState.scaleY != last.font.scaleY) {
            currentFontState = last.font;
        }
        return last.result;
    }
    FontRequest request;
    std::string text(options);
    parseFontOptions(text.c_str(), request);
    FontRequest scaled = request;
    scaled.height = scaledSize(request.height, textScale);
    scaled.width = scaledSize(request.width, textScale);
    std::vector<const FontFace*> fonts;
    for (const RegisteredFont& entry : registry) {
        fonts.push_back(entry.font.get());
    }
    FontChoice choice{};
    if (!chooseFont(fonts, scaled, choice) && !chooseFont(fonts, request, choice)) {
        return -1;
    }
    currentFontState = {registry[choice.index].font, choice.scaleX, choice.scaleY};
    last = {std::move(text), textScale, currentFontState, static_cast<int>(choice.index) + 1};
    return last.result;
}

void setTextScale(double scale) {
    textScale = scale;
}

void refitCurrentFont() {
    if (last.result > 0 && last.textScale != textScale) {
        std::string options = last.options;
        selectFont(options.c_str());
    }
}
