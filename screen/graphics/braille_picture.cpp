#include "braille_picture.h"

#include "terminal.h"
#include "utf8_character.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int cellWidth = 2;
constexpr int cellHeight = 4;
constexpr char32_t brailleBase = 0x2800;
constexpr int paletteSize = 16;
constexpr int noColour = -1;

// The braille dot bit of each pixel of a cell, by row and column: dots 1-3 and 7 down the left,
// 4-6 and 8 down the right.
constexpr uint8_t dotBits[cellHeight][cellWidth] = {
    {0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

constexpr int sgrForeground = 30;
constexpr int sgrBrightForeground = 90;
constexpr char sgrBold[] = "1;";
constexpr char sgrNormalIntensity[] = "22;";
// The picture stands on the terminal's black, whatever its default background.
constexpr char blackBackground[] = "\x1b[40m";

struct Cell {
    uint8_t dots = 0;
    int colour = noColour;
};

Cell readCell(const FrameBuffer& buffer, int column, int row) {
    std::array<int, paletteSize> counts{};
    Cell cell;
    for (int dy = 0; dy < cellHeight; ++dy) {
        int y = row * cellHeight + dy;
        for (int dx = 0; dx < cellWidth; ++dx) {
            int x = column * cellWidth + dx;
            if (x >= buffer.width || y >= buffer.height) {
                continue;
            }
            int colour = buffer.pixels[static_cast<size_t>(y) * static_cast<size_t>(buffer.width) +
                                       static_cast<size_t>(x)] &
                         (paletteSize - 1);
            if (colour != 0) {
                cell.dots = static_cast<uint8_t>(cell.dots | dotBits[dy][dx]);
                ++counts[static_cast<size_t>(colour)];
            }
        }
    }
    for (int colour = 1; colour < paletteSize; ++colour) {
        if (counts[static_cast<size_t>(colour)] > 0 &&
            (cell.colour == noColour ||
             counts[static_cast<size_t>(colour)] >= counts[static_cast<size_t>(cell.colour)])) {
            cell.colour = colour;
        }
    }
    return cell;
}

// The rows (bit 0 the top) holding the dots of one column.
constexpr unsigned columnRows(uint8_t dots, int column) {
    unsigned rows = 0;
    for (int row = 0; row < cellHeight; ++row) {
        rows |= (dots & dotBits[row][column]) != 0 ? 1u << row : 0u;
    }
    return rows;
}

constexpr int topRow(unsigned rows) {
    int row = 0;
    while ((rows & (1u << row)) == 0) {
        ++row;
    }
    return row;
}

constexpr int bottomRow(unsigned rows) {
    int row = cellHeight - 1;
    while ((rows & (1u << row)) == 0) {
        --row;
    }
    return row;
}

// The ASCII character nearest a cell's dots: one column is '|' (or '.' for a dot, '\'' at the
// top); both columns on one or two rows '-' ('_' at the bottom); the left above the right '\\',
// below it '/'; anything else '+'.
constexpr char asciiGlyph(uint8_t dots) {
    unsigned left = columnRows(dots, 0), right = columnRows(dots, 1);
    if (left == 0 || right == 0) {
        unsigned rows = left | right;
        if (topRow(rows) == bottomRow(rows)) {
            return topRow(rows) == 0 ? '\'' : '.';
        }
        return '|';
    }
    unsigned rows = left | right;
    if (bottomRow(rows) - topRow(rows) <= 1) {
        return topRow(rows) == cellHeight - 1 ? '_' : '-';
    }
    if (bottomRow(left) < topRow(right)) {
        return '\\';
    }
    if (bottomRow(right) < topRow(left)) {
        return '/';
    }
    return '+';
}

void appendBraille(std::string& out, uint8_t dots) {
    char bytes[longestUtf8Character];
    out.append(bytes, encodeUtf8(brailleBase + dots, bytes));
}

void appendRowStart(std::string& out, int row) {
    char move[24];
    std::snprintf(move, sizeof move, "\x1b[%d;1H", row + 1);
    out += move;
}

} // namespace

std::string foregroundCodes(int pcColour, ColourDepth depth) {
    const PaletteColour& rgb = pcPalette[pcColour & (paletteSize - 1)];
    int ansi = ansiColourNumber(pcColour);
    bool bright = ansi >= ansiBrightColours;
    int base = ansi % ansiBrightColours;
    switch (depth) {
    case ColourDepth::eight:
        return (bright ? sgrBold : sgrNormalIntensity) + std::to_string(sgrForeground + base);
    case ColourDepth::sixteen:
        return std::to_string((bright ? sgrBrightForeground : sgrForeground) + base);
    case ColourDepth::indexed256:
        return "38;5;" + std::to_string(ansi);
    case ColourDepth::trueColour:
        return "38;2;" + std::to_string(rgb.r) + ";" + std::to_string(rgb.g) + ";" +
               std::to_string(rgb.b);
    }
    return {};
}

std::string encodeCells(const FrameBuffer& buffer, int columns, int rows, ColourDepth depth,
                        CellGlyphs glyphs) {
    std::array<std::string, paletteSize> codes;
    for (int colour = 1; colour < paletteSize; ++colour) {
        codes[static_cast<size_t>(colour)] = "\x1b[" + foregroundCodes(colour, depth) + "m";
    }
    std::string out = blackBackground;
    int written = noColour;
    for (int row = 0; row < rows; ++row) {
        appendRowStart(out, row);
        for (int column = 0; column < columns; ++column) {
            Cell cell = readCell(buffer, column, row);
            if (cell.colour == noColour) {
                out.push_back(' ');
                continue;
            }
            if (cell.colour != written) {
                out += codes[static_cast<size_t>(cell.colour)];
                written = cell.colour;
            }
            if (glyphs == CellGlyphs::ascii) {
                out.push_back(asciiGlyph(cell.dots));
            } else {
                appendBraille(out, cell.dots);
            }
        }
    }
    return out;
}

std::string brailleTerminalPicture(int columns, int rows) {
    return encodeBraille(frameBuffer(), columns, rows, ColourDepth::indexed256);
}
