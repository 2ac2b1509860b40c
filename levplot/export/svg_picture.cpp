#include "svg_picture.h"

#include "frame_buffer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Room for the longest single piece appended at once: a number or a group's opening tag.
constexpr size_t longestPiece = 64;
// Reals keep the nine significant digits of "%.9g": enough for any map coordinate and a
// fraction of a pixel.
constexpr int realDigits = 9;
// Below these, a whole or half value written as an integer has at most nine digits, as above.
constexpr double wholeLimit = 1e9;
constexpr double halfLimit = 1e8;
constexpr char hexDigits[] = "0123456789abcdef";
constexpr unsigned long decimalBase = 10;
// The most decimal digits an unsigned long has.
constexpr int longDigitsMost = 20;
// A text segment's numbers: x0, y0, x1, y1.
constexpr size_t segmentValues = 4;
// A box's numbers: left, turned top, width, height.
constexpr int boxValues = 4;
// Half a map unit: a thing's square reaches this far each way from its point.
constexpr double halfUnit = 0.5;
constexpr int nibbleBits = 4;
constexpr unsigned nibbleMask = 0xF;

void flush(SvgPicture& p) {
    if (p.used > 0) {
        std::fwrite(p.text, 1, p.used, p.out);
        p.used = 0;
    }
}

char* room(SvgPicture& p) {
    if (p.used + longestPiece > svgBufferSize) {
        flush(p);
    }
    return p.text + p.used;
}

void putText(SvgPicture& p, const char* text, size_t length) {
    if (p.used + length > svgBufferSize) {
        flush(p);
    }
    std::memcpy(p.text + p.used, text, length);
    p.used += length;
}

// A literal, its length known where it is written.
template <size_t size> void put(SvgPicture& p, const char (&text)[size]) {
    putText(p, text, size - 1);
}

void putChar(SvgPicture& p, char c) {
    *room(p) = c;
    ++p.used;
}

// How many decimal digits the magnitude has: counted by comparisons, not divisions.
int digitCount(unsigned long magnitude) {
    int count = 1;
    for (unsigned long power = decimalBase; count < longDigitsMost && magnitude >= power;
         power *= decimalBase) {
        ++count;
    }
    return count;
}

// The decimal digits of value at at, a sign before them when negative; returns their end. The
// count comes first, so the digits go straight to their places from the last.
char* writeInteger(char* at, long value) {
    unsigned long magnitude =
        value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    if (value < 0) {
        *at++ = '-';
    }
    char* end = at + digitCount(magnitude);
    char* digit = end;
    do {
        *--digit = static_cast<char>('0' + magnitude % decimalBase);
        magnitude /= decimalBase;
    } while (magnitude > 0);
    return end;
}

void putInteger(SvgPicture& p, long value) {
    char* at = room(p);
    p.used = static_cast<size_t>(writeInteger(at, value) - p.text);
}

// Half of the odd number twice: its whole part, then ".5".
char* writeHalf(char* at, long twice) {
    if (twice < 0) {
        *at++ = '-';
        twice = -twice;
    }
    at = writeInteger(at, twice / 2);
    *at++ = '.';
    *at++ = '5';
    return at;
}

// As "%.9g" writes it, without stdio; whole and half values, as map units are, as integers. No
// negative zero.
void putNumber(SvgPicture& p, double value) {
    value += 0.0;
    double magnitude = std::fabs(value);
    char* at = room(p);
    if (magnitude < wholeLimit && magnitude == std::floor(magnitude)) {
        at = writeInteger(at, static_cast<long>(value));
    } else if (magnitude < halfLimit && magnitude - std::floor(magnitude) == 0.5) {
        at = writeHalf(at, static_cast<long>(2 * value));
    } else {
        at =
            std::to_chars(at, at + longestPiece, value, std::chars_format::general, realDigits).ptr;
    }
    p.used = static_cast<size_t>(at - p.text);
}

// A number after another in a path or list: a minus sign separates them by itself.
void putNext(SvgPicture& p, double value) {
    if (!(value + 0.0 < 0)) {
        putChar(p, ' ');
    }
    putNumber(p, value);
}

// A colour as "#rrggbb".
constexpr size_t colourTextLength = 7;
struct ColourText {
    char text[colourTextLength];
};

// Each palette colour's text, made when the program is compiled: a group's opening copies it.
constexpr std::array<ColourText, std::size(pcPalette)> paletteTexts() {
    std::array<ColourText, std::size(pcPalette)> texts{};
    for (size_t i = 0; i < texts.size(); ++i) {
        const PaletteColour& c = pcPalette[i];
        char* at = texts[i].text;
        *at++ = '#';
        for (uint8_t channel : {c.r, c.g, c.b}) {
            *at++ = hexDigits[(channel >> nibbleBits) & nibbleMask];
            *at++ = hexDigits[channel & nibbleMask];
        }
    }
    return texts;
}

constexpr std::array<ColourText, std::size(pcPalette)> colourTexts = paletteTexts();

void putColour(SvgPicture& p, uint8_t colour) {
    putText(p, colourTexts[colour & pcColourMask].text, colourTextLength);
}

// Opens the group of the element's kind and colour unless it is open already.
void enterRun(SvgPicture& p, SvgRun run, uint8_t colour) {
    if (p.run == run && p.runColour == colour) {
        return;
    }
    if (p.run != SvgRun::none) {
        put(p, "</g>\n");
    }
    p.run = run;
    p.runColour = colour;
    switch (run) {
    case SvgRun::line:
        put(p, "<g stroke=\"");
        break;
    case SvgRun::label:
        put(p, "<g class=\"label\" stroke=\"");
        break;
    case SvgRun::thing:
        put(p, "<g class=\"thing\" fill=\"");
        putColour(p, colour);
        put(p, "\" stroke=\"");
        break;
    case SvgRun::none:
        return;
    }
    putColour(p, colour);
    put(p, "\">\n");
}

// A point of the map in the document's coordinates: the y axis turned.
void putPoint(SvgPicture& p, char command, double x, double y) {
    putChar(p, command);
    putNumber(p, x);
    putNext(p, -y);
}

// Within the limit, a round trip through long is exact for whole values alone, and cheaper than
// floor's call.
bool whole(double value) {
    return std::fabs(value) < wholeLimit && value == static_cast<double>(static_cast<long>(value));
}

// How many characters a whole number takes, its sign counted.
size_t lengthOf(long value) {
    unsigned long magnitude =
        value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    return static_cast<size_t>(digitCount(magnitude) + (value < 0 ? 1 : 0));
}

// How many characters a pair of whole numbers takes after its command letter.
size_t pairLength(long a, long b) {
    return lengthOf(a) + lengthOf(b) + (b < 0 ? 0 : 1);
}

// A command and its two numbers: a minus sign separates them by itself.
char* writePair(char* at, char command, long a, long b) {
    *at++ = command;
    at = writeInteger(at, a);
    if (b >= 0) {
        *at++ = ' ';
    }
    return writeInteger(at, b);
}

template <size_t size> char* writeLiteral(char* at, const char (&text)[size]) {
    std::memcpy(at, text, size - 1);
    return at + size - 1;
}

// A line of whole ends, y turned already: the second end absolute or relative to the first,
// whichever is shorter, one number along an axis. Whole differences are exact, so the ends are
// the same points either way.
void putWholeLine(SvgPicture& p, long x0, long y0, long x1, long y1) {
    char* at = writePair(writeLiteral(room(p), "<path d=\""), 'M', x0, y0);
    if (x0 == x1 && y0 != y1) {
        *at++ = 'v';
        at = writeInteger(at, y1 - y0);
    } else if (y0 == y1 && x0 != x1) {
        *at++ = 'h';
        at = writeInteger(at, x1 - x0);
    } else if (pairLength(x1 - x0, y1 - y0) < pairLength(x1, y1)) {
        at = writePair(at, 'l', x1 - x0, y1 - y0);
    } else {
        at = writePair(at, 'L', x1, y1);
    }
    p.used = static_cast<size_t>(writeLiteral(at, "\"/>\n") - p.text);
}

void svgLine(void* context, uint8_t colour, double x0, double y0, double x1, double y1) {
    SvgPicture& p = *static_cast<SvgPicture*>(context);
    enterRun(p, SvgRun::line, colour);
    if (whole(x0) && whole(y0) && whole(x1) && whole(y1)) {
        putWholeLine(p, long(x0), long(-y0 + 0.0), long(x1), long(-y1 + 0.0));
        return;
    }
    put(p, "<path d=\"");
    putPoint(p, 'M', x0, y0);
    putPoint(p, 'L', x1, y1);
    put(p, "\"/>\n");
}

void svgWholeLine(void* context, uint8_t colour, int x0, int y0, int x1, int y1) {
    SvgPicture& p = *static_cast<SvgPicture*>(context);
    enterRun(p, SvgRun::line, colour);
    putWholeLine(p, x0, -long{y0}, x1, -long{y1});
}

void svgText(void* context, uint8_t colour, const double* segments, size_t segmentCount) {
    SvgPicture& p = *static_cast<SvgPicture*>(context);
    if (segmentCount == 0) {
        return;
    }
    enterRun(p, SvgRun::label, colour);
    put(p, "<path d=\"");
    for (size_t i = 0; i < segmentCount; ++i) {
        const double* s = segments + segmentValues * i;
        putPoint(p, 'M', s[0], s[1]);
        putPoint(p, 'L', s[2], s[3]);
    }
    put(p, "\"/>\n");
}

// A square of one map unit centred on the point, as the pixel holding it is centred on it,
// drawn with the lines' pen so that it shows as the pixel does.
void svgPoint(void* context, uint8_t colour, double x, double y) {
    SvgPicture& p = *static_cast<SvgPicture*>(context);
    enterRun(p, SvgRun::thing, colour);
    if (std::fabs(x) < halfLimit && std::fabs(y) < halfLimit && whole(x) && whole(y)) {
        // The corner's halves straight from the whole point: x - 0.5 and the turned y - 0.5.
        long twiceY = -(2 * long(y) + 1);
        char* at = writeHalf(writeLiteral(room(p), "<path d=\"M"), 2 * long(x) - 1);
        if (twiceY > 0) {
            *at++ = ' ';
        }
        at = writeHalf(at, twiceY);
        p.used = static_cast<size_t>(writeLiteral(at, "h1v1h-1z\"/>\n") - p.text);
        return;
    }
    put(p, "<path d=\"");
    putPoint(p, 'M', x - halfUnit, y + halfUnit);
    put(p, "h1v1h-1z\"/>\n");
}

enum class BoxForm { viewBox, rectangle };

// The box's left, turned top, width and height: a viewBox's four numbers, or a rectangle's
// x, y, width and height attributes.
void putBox(SvgPicture& p, BoxForm form, double left, double top, double right, double bottom) {
    const char* viewBoxGaps[boxValues] = {"", " ", " ", " "};
    const char* attributeGaps[boxValues] = {" x=\"", "\" y=\"", "\" width=\"", "\" height=\""};
    double values[boxValues] = {left, -top, right - left, top - bottom};
    for (int i = 0; i < boxValues; ++i) {
        const char* gap = form == BoxForm::viewBox ? viewBoxGaps[i] : attributeGaps[i];
        putText(p, gap, std::strlen(gap));
        putNumber(p, values[i]);
    }
}

// Element text: the three characters markup gives a meaning written as references.
void putEscaped(SvgPicture& p, const char* text) {
    for (const char* c = text; *c != '\0'; ++c) {
        switch (*c) {
        case '&':
            put(p, "&amp;");
            break;
        case '<':
            put(p, "&lt;");
            break;
        case '>':
            put(p, "&gt;");
            break;
        default:
            putChar(p, *c);
        }
    }
}

} // namespace

void beginSvgPicture(SvgPicture& p, FILE* out, int width, int height, const MapWindow& window,
                     const char* title) {
    p.out = out;
    p.run = SvgRun::none;
    p.used = 0;
    double left = std::min(window.left, window.right);
    double right = std::max(window.left, window.right);
    double bottom = std::min(window.top, window.bottom);
    double top = std::max(window.top, window.bottom);
    put(p, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"");
    putInteger(p, width);
    put(p, "\" height=\"");
    putInteger(p, height);
    put(p, "\" viewBox=\"");
    putBox(p, BoxForm::viewBox, left, top, right, bottom);
    put(p, "\" preserveAspectRatio=\"none\">\n");
    if (title != nullptr && title[0] != '\0') {
        put(p, "<title>");
        putEscaped(p, title);
        put(p, "</title>\n");
    }
    put(p, "<rect");
    putBox(p, BoxForm::rectangle, left, top, right, bottom);
    // The pen: one pixel at the picture's own size on the axis of the larger scale, so that no
    // line comes out thinner than the pixels' lines; it stretches with the picture.
    double pen = std::max((right - left) / width, (top - bottom) / height);
    put(p, "\" fill=\"#000000\"/>\n<g fill=\"none\" stroke-width=\"");
    putNumber(p, pen);
    put(p, "\" stroke-linecap=\"square\">\n");
}

VectorSink svgPictureSink(SvgPicture& picture) {
    return VectorSink{svgLine, svgPoint, svgText, svgWholeLine, &picture};
}

void endSvgPicture(SvgPicture& p) {
    if (p.run != SvgRun::none) {
        put(p, "</g>\n");
        p.run = SvgRun::none;
    }
    put(p, "</g>\n</svg>\n");
    flush(p);
}
