#pragma once
// A map of straight lines, each in its own colour, none touching another: its box is 0..159 by
// 0..95, so on a 160x96 picture (an 80x24 braille terminal) world (x, y) is pixel (x, 95 - y).

#include "wad_writer.h"

#include <cmath>
#include <vector>

// A line in pixels of the 160x96 picture, y downwards.
struct MapLine {
    int x0, y0, x1, y1; // pixels; y downwards
    uint16_t flags;
    int colour; // the PC colour its flags give
};

inline const MapLine mapLines[] = {
    {0, 0, 159, 0, lineBlocksAll, 7},        {0, 95, 159, 95, lineNotOnAutomap, 1},
    {20, 20, 130, 20, lineLowerUnpegged, 4}, {20, 41, 130, 41, lineTwoSided, 8},
    {20, 62, 130, 62, lineBlocksMonsters, 6}, {10, 10, 10, 85, lineBlocksSound, 3},
    {141, 10, 141, 85, lineSecret, 2},       {150, 10, 150, 85, 0, 5},
};

// The map as E1M1 of a writer that may take more lumps.
inline WadWriter linesWadWriter() {
    std::vector<VertexRecord> vertices;
    std::vector<LinedefRecord> lines;
    for (const MapLine& line : mapLines) {
        auto start = static_cast<uint16_t>(vertices.size());
        vertices.push_back({static_cast<int16_t>(line.x0), static_cast<int16_t>(95 - line.y0)});
        vertices.push_back({static_cast<int16_t>(line.x1), static_cast<int16_t>(95 - line.y1)});
        lines.push_back({start, static_cast<uint16_t>(start + 1), line.flags, 0, 0, 0, -1});
    }
    WadWriter wad;
    wad.map("E1M1", {}, encodeLinedefs(lines), encodeVertexes(vertices));
    return wad;
}

inline Bytes linesWad() {
    return linesWadWriter().bytes();
}


// The line on a picture of width by height pixels: the map's box stretched onto it, each end
// at its nearest pixel.
inline MapLine scaledLine(const MapLine& line, int width, int height) {
    auto scaled = [](int value, int size, int span) {
        return static_cast<int>(std::lround(value * (size - 1.0) / span));
    };
    return {scaled(line.x0, width, 159), scaled(line.y0, height, 95), scaled(line.x1, width, 159),
            scaled(line.y1, height, 95), line.flags, line.colour};
}
