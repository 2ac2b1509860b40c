#include "svg_picture.h"

#include "frame_buffer.h"

#include <algorithm>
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

void put(SvgPicture& p, const char* text) {
    size_t length = std::strlen(text);
    if (p.used + length > svgBufferSize) {
        flush(p);
    }
    std::memcpy(p.text + p.used, text, length);
    p.used += length;
}

void putChar(SvgPicture& p, char c) {
    *room(p) = c;
    ++p.used;
}

void putInteger(SvgPicture& p, long value) {
    char* at = room(p);
    p.used += static_cast<size_t>(std::to_chars(at, at + longestPiece, value).ptr - at);
}

// As "%.9g" writes it, without stdio; whole and half values, as map units are, as integers. No
// negative zero.
void putNumber(SvgPicture& p, double value) {
    value += 0.0;
    double magnitude = std::fabs(value);
    if (magnitude < wholeLimit && magnitude == std::floor(magnitude)) {
        putInteger(p, static_cast<long>(value));
        return;
    }
    if (magnitude < halfLimit && magnitude - std::floor(magnitude) == 0.5) {
        if (value < 0) {
            putChar(p, '-');
        }
        putInteger(p, static_cast<long>(magnitude));
        put(p, ".5");
        return;
    }
    char* at = room(p);
    p.used += static_cast<size_t>(
        std::to_chars(at, at + longestPiece, value, std::chars_format::general, realDigits).ptr -
        at);
}

// A number after another in a path or list: a minus sign separates them by itself.
void putNext(SvgPicture& p, double value) {
    if (!(value + 0.0 < 0)) {
        putChar(p, ' ');
    }
    putNumber(p, value);
}

void putColour(SvgPicture& p, uint8_t colour) {
    const PaletteColour& c = pcPalette[colour & pcColourMask];
    char* at = room(p);
    at[0] = '#';
    int k = 1;
    for (uint8_t channel : {c.r, c.g, c.b}) {
        at[k++] = hexDigits[(channel >> nibbleBits) & nibbleMask];
        at[k++] = hexDigits[channel & nibbleMask];
    }
    p.used += static_cast<size_t>(k);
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

bool whole(double value) {
    return std::fabs(value) < wholeLimit && value == std::floor(value);
}

// How many characters a pair of whole numbers takes after its command letter.
size_t pairLength(long a, long b) {
    char digits[longestPiece];
    size_t length = static_cast<size_t>(std::to_chars(digits, digits + longestPiece, a).ptr - digits);
    length += static_cast<size_t>(std::to_chars(digits, digits + longestPiece, b).ptr - digits);
    return b < 0 ? length : length + 1;
}

// The second end absolute or, when all four are whole and it is shorter, relative to the first:
// one number along an axis. Whole differences are exact, so the ends are the same points.
void putLineEnd(SvgPicture& p, double x0, double y0, double x1, double y1) {
    if (!(whole(x0) && whole(y0) && whole(x1) && whole(y1))) {
        putPoint(p, 'L', x1, y1);
    } else if (x0 == x1 && y0 != y1) {
        putChar(p, 'v');
        putNumber(p, y0 - y1);
    } else if (y0 == y1 && x0 != x1) {
        putChar(p, 'h');
        putNumber(p, x1 - x0);
    } else if (pairLength(long(x1 - x0), long(y0 - y1)) < pairLength(long(x1), long(-y1))) {
        putPoint(p, 'l', x1 - x0, y1 - y0);
    } else {
        putPoint(p, 'L', x1, y1);
    }
}

void svgLine(void* context, uint8_t colour, double x0, double y0, double x1, double y1) {
    SvgPicture& p = *static_cast<SvgPicture*>(context);
    enterRun(p, SvgRun::line, colour);
    put(p, "<path d=\"");
    putPoint(p, 'M', x0, y0);
    putLineEnd(p, x0, y0, x1, y1);
    put(p, "\"/>\n");
}

void svgText(void* context, uint8_t colour, const double* segments, size_t segmentCount) {
    SvgPicture& p = *static_cast<SvgPicture*>(context);
    if (segmentCount == 0) {
        return;
    }
    enterRun(p, SvgRun::label, colour);
    put(p, "<path d=\"");
    for (size_t i = 0; i < segmentCount; ++i) {
        const double* s = segments + 4 * i;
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
    put(p, "<path d=\"");
    putPoint(p, 'M', x - 0.5, y + 0.5);
    put(p, "h1v1h-1z\"/>\n");
}

enum class BoxForm { viewBox, rectangle };

// The box's left, turned top, width and height: a viewBox's four numbers, or a rectangle's
// x, y, width and height attributes.
void putBox(SvgPicture& p, BoxForm form, double left, double top, double right, double bottom) {
    const char* viewBoxGaps[4] = {"", " ", " ", " "};
    const char* attributeGaps[4] = {" x=\"", "\" y=\"", "\" width=\"", "\" height=\""};
    double values[4] = {left, -top, right - left, top - bottom};
    for (int i = 0; i < 4; ++i) {
        put(p, form == BoxForm::viewBox ? viewBoxGaps[i] : attributeGaps[i]);
        putNumber(p, values[i]);
    }
}

} // namespace

void beginSvgPicture(SvgPicture& p, FILE* out, int width, int height, const MapWindow& window) {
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
    put(p, "\" preserveAspectRatio=\"none\">\n<rect");
    putBox(p, BoxForm::rectangle, left, top, right, bottom);
    // The pen: one pixel at the picture's own size on the axis of the larger scale, so that no
    // line comes out thinner than the pixels' lines; it stretches with the picture.
    double pen = std::max((right - left) / width, (top - bottom) / height);
    put(p, "\" fill=\"#000000\"/>\n<g fill=\"none\" stroke-width=\"");
    putNumber(p, pen);
    put(p, "\" stroke-linecap=\"square\">\n");
}

VectorSink svgPictureSink(SvgPicture& picture) {
    return VectorSink{svgLine, svgPoint, svgText, &picture};
}

void endSvgPicture(SvgPicture& p) {
    if (p.run != SvgRun::none) {
        put(p, "</g>\n");
        p.run = SvgRun::none;
    }
    put(p, "</g>\n</svg>\n");
    flush(p);
}
