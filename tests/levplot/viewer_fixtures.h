#pragma once
// Small maps for the viewer's tests.

#include "wad_writer.h"

#include <string>

// Four corners of a 100 by 100 square.
inline Bytes squareVertexes() {
    return encodeVertexes({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
}

// The square's four sides, one-sided walls.
inline Bytes squareLinedefs() {
    return encodeLinedefs({{0, 1, 0x01, 0, 0, 0, -1},
                           {1, 2, 0x01, 0, 0, 1, -1},
                           {2, 3, 0x01, 0, 0, 2, -1},
                           {3, 0, 0x01, 0, 0, 3, -1}});
}

// A player start in the middle, present at every skill.
inline Bytes onePlayer() {
    return encodeThings({{50, 50, 90, 1, 0x07}});
}

// A WAD that holds the square map under each marker given.
inline Bytes squareMaps(std::initializer_list<std::string> markers) {
    WadWriter wad;
    for (const std::string& marker : markers) {
        wad.map(marker, onePlayer(), squareLinedefs(), squareVertexes());
    }
    return wad.bytes();
}
