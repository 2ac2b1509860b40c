#include "svg_picture.h"

#include "frame_buffer.h"

#include <algorithm>

namespace {

// Enough digits for any map coordinate and a fraction of a pixel; no negative zero.
void writeNumber(FILE* out, double value) {
    std::fprintf(out, "%.9g", value + 0.0);
}

void writeColour(FILE* out, uint8_t colour) {
    const PaletteColour& c = pcPalette[colour & pcColourMask];
    std::fprintf(out, "#%02x%02x%02x", c.r, c.g, c.b);
}

// A point of the map in the document's coordinates: the y axis turned.
void writePoint(FILE* out, char command, double x, double y) {
    std::fputc(command, out);
    writeNumber(out, x);
    std::fputc(' ', out);
    writeNumber(out, -y);
}

void endPath(FILE* out, uint8_t colour) {
    std::fputs("\" stroke=\"", out);
    writeColour(out, colour);
    std::fputs("\"/>\n", out);
}

void svgLine(void* context, uint8_t colour, double x0, double y0, double x1, double y1) {
    FILE* out = static_cast<FILE*>(context);
    std::fputs("<path d=\"", out);
    writePoint(out, 'M', x0, y0);
    writePoint(out, 'L', x1, y1);
    endPath(out, colour);
}

void svgText(void* context, uint8_t colour, const double* segments, size_t segmentCount) {
    FILE* out = static_cast<FILE*>(context);
    if (segmentCount == 0) {
        return;
    }
    std::fputs("<path class=\"label\" d=\"", out);
    for (size_t i = 0; i < segmentCount; ++i) {
        const double* s = segments + 4 * i;
        writePoint(out, 'M', s[0], s[1]);
        writePoint(out, 'L', s[2], s[3]);
    }
    endPath(out, colour);
}

// A square of one map unit centred on the point, as the pixel holding it is centred on it,
// drawn with the lines' pen so that it shows as the pixel does.
void svgPoint(void* context, uint8_t colour, double x, double y) {
    FILE* out = static_cast<FILE*>(context);
    std::fputs("<rect class=\"thing\" x=\"", out);
    writeNumber(out, x - 0.5);
    std::fputs("\" y=\"", out);
    writeNumber(out, -y - 0.5);
    std::fputs("\" width=\"1\" height=\"1\" fill=\"", out);
    writeColour(out, colour);
    std::fputs("\" stroke=\"", out);
    writeColour(out, colour);
    std::fputs("\"/>\n", out);
}

enum class BoxForm { viewBox, rectangle };

// The box's left, turned top, width and height: a viewBox's four numbers, or a rectangle's
// x, y, width and height attributes.
void writeBox(FILE* out, BoxForm form, double left, double top, double right, double bottom) {
    const char* viewBoxGaps[4] = {"", " ", " ", " "};
    const char* attributeGaps[4] = {" x=\"", "\" y=\"", "\" width=\"", "\" height=\""};
    double values[4] = {left, -top, right - left, top - bottom};
    for (int i = 0; i < 4; ++i) {
        std::fputs(form == BoxForm::viewBox ? viewBoxGaps[i] : attributeGaps[i], out);
        writeNumber(out, values[i]);
    }
}

} // namespace

void beginSvgPicture(FILE* out, int width, int height, const MapWindow& window) {
    double left = std::min(window.left, window.right);
    double right = std::max(window.left, window.right);
    double bottom = std::min(window.top, window.bottom);
    double top = std::max(window.top, window.bottom);
    std::fprintf(out,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"",
                 width, height);
    writeBox(out, BoxForm::viewBox, left, top, right, bottom);
    std::fputs("\" preserveAspectRatio=\"none\">\n<rect", out);
    writeBox(out, BoxForm::rectangle, left, top, right, bottom);
    // The pen: one pixel at the picture's own size on the axis of the larger scale, so that no
    // line comes out thinner than the pixels' lines; it stretches with the picture.
    double pen = std::max((right - left) / width, (top - bottom) / height);
    std::fputs("\" fill=\"#000000\"/>\n<g fill=\"none\" stroke-width=\"", out);
    writeNumber(out, pen);
    std::fputs("\" stroke-linecap=\"square\">\n", out);
}

VectorSink svgPictureSink(FILE* out) {
    return VectorSink{svgLine, svgPoint, svgText, out};
}

void endSvgPicture(FILE* out) {
    std::fputs("</g>\n</svg>\n", out);
}
