#include "hershey_glyphs.h"

#include <cstddef>

namespace {

// Coordinates are letters, 'R' standing for 0.
constexpr int originLetter = 'R';
constexpr size_t numberWidth = 5; // glyph number, right-aligned
constexpr size_t countWidth = 3;  // vertex pairs, counting the box pair

// Parses a right-aligned decimal field; false when it holds no digit or something else.
bool parseField(const std::string& field, int& value) {
    value = 0;
    bool digits = false;
    for (char c : field) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            digits = true;
        } else if (c != ' ' || digits) {
            return false;
        }
    }
    return digits;
}

// Turns one record's letter pairs (box pair first, " R" lifting the pen) into a glyph.
HersheyGlyph glyphFromPairs(const std::string& pairs) {
    HersheyGlyph glyph{};
    glyph.left = pairs.front() - originLetter;
    glyph.right = pairs.at(1) - originLetter;
    bool penUp = true;
    for (size_t i = 2; i + 1 < pairs.size(); i += 2) {
        if (pairs[i] == ' ' && pairs[i + 1] == 'R') {
            penUp = true;
            continue;
        }
        if (penUp) {
            glyph.strokes.emplace_back();
            penUp = false;
        }
        glyph.strokes.back().push_back({pairs[i] - originLetter, pairs[i + 1] - originLetter});
    }
    return glyph;
}

} // namespace

bool parseHersheyGlyphs(const std::string& text, std::vector<HersheyGlyph>& glyphs,
                        std::string& reason) {
    // A long record may go on over further lines, so line ends are dropped inside a record.
    size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == '\n' || text[pos] == '\r') {
            ++pos;
            continue;
        }
        int number = 0;
        int count = 0;
        if (pos + numberWidth + countWidth > text.size() ||
            !parseField(text.substr(pos, numberWidth), number) ||
            !parseField(text.substr(pos + numberWidth, countWidth), count) || count < 1) {
            reason = "broken record head after glyph " + std::to_string(glyphs.size());
            return false;
        }
        pos += numberWidth + countWidth;
        std::string pairs;
        while (pairs.size() < static_cast<size_t>(count) * 2 && pos < text.size()) {
            if (text[pos] != '\n' && text[pos] != '\r') {
                pairs += text[pos];
            }
            ++pos;
        }
        if (pairs.size() != static_cast<size_t>(count) * 2) {
            reason = "glyph " + std::to_string(number) + " ends early";
            return false;
        }
        glyphs.push_back(glyphFromPairs(pairs));
    }
    return true;
}
