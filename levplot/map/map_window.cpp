#include "map_window.h"

MapWindow mapWindow(const MapBox& box) {
    MapWindow window;
    window.left = box.minX;
    window.top = box.maxY;
    window.right = box.maxX;
    window.bottom = box.minY;
    if (window.left == window.right) {
        window.left -= 1;
        window.right += 1;
    }
    if (window.bottom == window.top) {
        window.bottom -= 1;
        window.top += 1;
    }
    return window;
}
