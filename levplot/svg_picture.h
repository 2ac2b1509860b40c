#pragma once
// The map's drawing as an SVG file: the same lines, labels and things as the pixels, as vectors in
// map units with the y axis turned, stretched over the picture's size like the screen.

#include "map_drawing.h"
#include "screen.h"

#include <cstdio>

// The document's start: its size in pixels, the viewBox of the window, a black background.
void beginSvgPicture(FILE* out, int width, int height, const MapWindow& window);
// Writes each line as a path in its colour, each text as one path of its glyph strokes, each
// point as a one-unit square; for setVectorSink.
VectorSink svgPictureSink(FILE* out);
void endSvgPicture(FILE* out);
