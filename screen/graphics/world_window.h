#pragma once
// The world window's mapping onto the frame buffer, shared by the drawing operations and read
// by tests.

struct PixelPoint {
    double x;
    double y;
};

// Where a world point falls on the frame buffer at its current size, in unrounded pixel
// coordinates: pixel (i, j) holds the points within half a pixel of (i, j).
PixelPoint worldToPixel(double x, double y);

// The world point that falls on the unrounded pixel position (x, y): worldToPixel undone.
PixelPoint pixelToWorld(double x, double y);

// Forgets the window set last: world coordinates are pixel coordinates again.
void resetWorldWindow();
