#pragma once
// The map's drawing as an SVG file: the same lines, labels and things as the pixels, as vectors in
// map units with the y axis turned, stretched over the picture's size like the screen.

#include "map_window.h"
#include "screen.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Elements of one kind and colour in a row share a group that holds their common attributes.
enum class SvgRun : uint8_t { none, line, label, thing };

inline constexpr size_t svgBufferSize = 16384;

// One document being written: its text gathered here and handed to the stream in large writes.
struct SvgPicture {
    FILE* out = nullptr;
    SvgRun run = SvgRun::none; // the group open now
    uint8_t runColour = 0;
    size_t used = 0;
    char text[svgBufferSize];
};

// The document's start: its size in pixels, the viewBox of the window, a black background; a
// <title> when title (UTF-8 without control characters) is given.
void beginSvgPicture(SvgPicture& picture, FILE* out, int width, int height,
                     const MapWindow& window, const char* title = nullptr);
// Writes each line as a path, each text as one path of its glyph strokes, each point as a
// one-unit square, in groups of their colour; for setVectorSink.
VectorSink svgPictureSink(SvgPicture& picture);
// Closes the document and hands the rest of its text to the stream.
void endSvgPicture(SvgPicture& picture);
