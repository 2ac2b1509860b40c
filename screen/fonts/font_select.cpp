#include "font_select.h"

#include "decimal_digits.h"

#include <array>
#include <cctype>
#include <cstdlib>

namespace {

constexpr int maxOptionNumber = 32767;

int readNumber(const char*& at) {
    DecimalDigits digits{maxOptionNumber};
    at = takeDecimalDigits(digits, at);
    return static_cast<int>(boundedDecimal(digits));
}

bool sameFace(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool fixedPitch(const FontFace& font) {
    return font.pixWidth != 0;
}

// The width a request's w is held against: for vector fonts the grid width.
int nominalWidth(const FontFace& font) {
    return fixedPitch(font) ? font.pixWidth : font.avgWidth;
}

// Misfits in order of weight; the last two only break ties. All of the first five 0: exact.
using FitScore = std::array<long, 7>;

FitScore fitScore(const FontFace& font, size_t index, const FontRequest& request) {
    bool scalable = font.vector;
    long height = request.height == 0 || scalable ? 0 : std::labs(font.pixHeight - request.height);
    long width = request.width == 0 || scalable ? 0 : std::labs(nominalWidth(font) - request.width);
    long face = request.hasFace && !sameFace(font.face, request.face) ? 1 : 0;
    long pitch = request.pitch != 0 && (request.pitch == 'f') != fixedPitch(font) ? 1 : 0;
    long kind = request.kind != 0 && (request.kind == 'v') != font.vector ? 1 : 0;
    return {height, face, width, pitch, kind, font.pixHeight, static_cast<long>(index)};
}

bool exactFit(const FitScore& score) {
    return score[0] == 0 && score[1] == 0 && score[2] == 0 && score[3] == 0 && score[4] == 0;
}

// Vector fonts take the asked height and width; one of them alone keeps the grid's shape.
void scaleChoice(const FontFace& font, const FontRequest& request, FontChoice& choice) {
    choice.scaleX = 1;
    choice.scaleY = 1;
    if (!font.vector) {
        return;
    }
    int gridWidth = nominalWidth(font);
    if (request.height > 0) {
        choice.scaleY = static_cast<double>(request.height) / font.pixHeight;
    }
    if (request.width > 0 && gridWidth > 0) {
        choice.scaleX = static_cast<double>(request.width) / gridWidth;
    } else {
        choice.scaleX = choice.scaleY;
    }
    if (request.height == 0) {
        choice.scaleY = choice.scaleX;
    }
}

} // namespace

void parseFontOptions(const char* options, FontRequest& request) {
    request = FontRequest{};
    for (const char* at = options; *at != '\0';) {
        char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(*at++)));
        if (letter == 't' && *at == '\'') {
            // A name without its closing quote runs to the end of the options.
            const char* end = at + 1;
            while (*end != '\0' && *end != '\'') {
                ++end;
            }
            request.face.assign(at + 1, end);
            request.hasFace = true;
            at = *end == '\0' ? end : end + 1;
        } else if (letter == 'h') {
            request.height = readNumber(at);
        } else if (letter == 'w') {
            request.width = readNumber(at);
        } else if (letter == 'n') {
            request.number = readNumber(at);
        } else if (letter == 'f' || letter == 'p') {
            request.pitch = letter;
        } else if (letter == 'v' || letter == 'r') {
            request.kind = letter;
        } else if (letter == 'b') {
            request.bestFit = true;
        }
    }
}

bool chooseFont(const std::vector<const FontFace*>& fonts, const FontRequest& request,
                FontChoice& choice) {
    size_t only = static_cast<size_t>(request.number);
    if (only > fonts.size() && !request.bestFit) {
        return false;
    }
    bool found = false;
    FitScore best{};
    for (size_t i = 0; i < fonts.size(); ++i) {
        if (only >= 1 && only <= fonts.size() && i + 1 != only) {
            continue;
        }
        FitScore score = fitScore(*fonts[i], i, request);
        if ((request.bestFit || exactFit(score)) && (!found || score < best)) {
            best = score;
            choice.index = i;
            found = true;
        }
    }
    if (found) {
        scaleChoice(*fonts[choice.index], request, choice);
    }
    return found;
}
