#include "world_window.h"

#include "screen.h"

#include <cmath>

WorldWindow worldWindow;
WholeWindow wholeWindow;

namespace {

// The window as the program asked for it, edges ordered.
struct AskedWindow {
    bool invertY = false;
    double lowX = 0.0, highX = 1.0, lowY = 0.0, highY = 1.0;
};
AskedWindow asked;

// The view: the part of the whole picture shown, as fractions of it from its top left, the same
// scale on both axes. {0, 0, 1} is the whole picture.
struct View {
    double left, top, size;
};
constexpr View wholeView = {0.0, 0.0, 1.0};
View view = wholeView;

// A window is usable when its edges are finite and distinct and its scale stays finite.
bool usableSpan(double low, double high) {
    double span = high - low;
    return std::isfinite(low) && std::isfinite(high) && span > 0.0 && std::isfinite(span) &&
           std::isfinite(1.0 / span);
}

// One axis of worldToPixel undone, before its sign; a one-pixel axis has every value at pixel 0
// and gives back the origin.
double unmapAxis(double pixel, double origin, double span, int size) {
    return size > 1 ? origin + pixel * span / static_cast<double>(size - 1) : origin;
}

bool isWhole(const View& v) {
    return v.left == wholeView.left && v.top == wholeView.top && v.size == wholeView.size;
}

bool wholeWithin(double value, int64_t bound) {
    return std::fabs(value) <= static_cast<double>(bound) && value == std::trunc(value);
}

// The whole form of an axis whose origin and span are whole and within the bounds; false if not.
bool wholeAxis(double sign, double origin, double span, WholeAxis& axis) {
    if (!wholeWithin(origin, largestWholeOrigin) || !wholeWithin(span, largestWholeSpan)) {
        return false;
    }
    axis.sign = static_cast<int64_t>(sign);
    axis.twiceOrigin = 2 * static_cast<int64_t>(origin);
    axis.span = static_cast<int64_t>(span);
    axis.fraction = fractionAxis(2 * axis.span);
    axis.size = -1;
    return true;
}

// The whole axes from the world window's own; not whole unless both axes are.
void setWholeWindow(double originX, double spanX, double signY, double originY, double spanY) {
    WholeWindow& window = wholeWindow;
    window.whole =
        wholeAxis(1.0, originX, spanX, window.x) && wholeAxis(signY, originY, spanY, window.y);
}

void prepareWholeAxis(WholeAxis& axis, int size) {
    axis.size = size;
    axis.halfScale = axis.sign * (size - 1);
    axis.offset = axis.span - axis.twiceOrigin * (size - 1);
}

// The map of worldWindow for the window's edges: the low edge at pixel 0, the high edge at the
// last pixel, the larger y at the top when inverted.
void mapEdges(double lowX, double highX, double lowY, double highY) {
    WorldWindow& window = worldWindow;
    window.originX = lowX;
    window.spanX = highX - lowX;
    if (asked.invertY) {
        window.signY = -1.0;
        window.originY = -highY;
        window.spanY = -lowY - -highY;
    } else {
        window.signY = 1.0;
        window.originY = lowY;
        window.spanY = highY - lowY;
    }
    setWholeWindow(window.originX, window.spanX, window.signY, window.originY, window.spanY);
}

// The asked window mapped through the view; exactly the asked window for the whole view.
void applyView() {
    if (isWhole(view)) {
        mapEdges(asked.lowX, asked.highX, asked.lowY, asked.highY);
        return;
    }
    double spanX = asked.highX - asked.lowX;
    double spanY = asked.highY - asked.lowY;
    double lowX = asked.lowX + view.left * spanX;
    double highX = lowX + view.size * spanX;
    double lowY = asked.lowY + view.top * spanY;
    double highY = lowY + view.size * spanY;
    if (asked.invertY) {
        highY = asked.highY - view.top * spanY;
        lowY = highY - view.size * spanY;
    }
    mapEdges(lowX, highX, lowY, highY);
}

// Where a pixel lies across the buffer, from 0 at the first pixel's centre to 1 at the last's.
double pixelFraction(double pixel, int size) {
    return size > 1 ? pixel / static_cast<double>(size - 1) : 0.0;
}

// Keeps the centre of the view over the picture, so some of the map always shows.
double keptOver(double edge, double size) {
    return std::fmin(std::fmax(edge, -size / 2), 1.0 - size / 2);
}

} // namespace

void setWorldWindow(int16_t invertY, double x1, double y1, double x2, double y2) {
    double lowX = std::fmin(x1, x2);
    double highX = std::fmax(x1, x2);
    double lowY = std::fmin(y1, y2);
    double highY = std::fmax(y1, y2);
    if (!usableSpan(lowX, highX) || !usableSpan(lowY, highY)) {
        return;
    }
    worldWindow.set = true;
    asked = {invertY != 0, lowX, highX, lowY, highY};
    applyView();
}

PixelPoint pixelToWorld(double x, double y) {
    const WorldWindow& window = worldWindow;
    if (!window.set) {
        return {x, y};
    }
    const FrameBuffer& buffer = frameBuffer();
    return {unmapAxis(x, window.originX, window.spanX, buffer.width),
            window.signY * unmapAxis(y, window.originY, window.spanY, buffer.height)};
}

bool prepareWholeWindow(int width, int height) {
    WholeWindow& window = wholeWindow;
    if (!window.whole || width < 1 || height < 1 || width > largestFractionBufferSize ||
        height > largestFractionBufferSize) {
        return false;
    }
    prepareWholeAxis(window.x, width);
    prepareWholeAxis(window.y, height);
    return true;
}

void resetWorldWindow() {
    worldWindow.set = false;
    wholeWindow.whole = false;
}

bool viewIsWhole() {
    return isWhole(view);
}

void resetView() {
    view = wholeView;
    applyView();
}

bool zoomView(double pixelX, double pixelY, double factor) {
    if (!worldWindow.set || !(factor > 0.0)) {
        return false;
    }
    const FrameBuffer& buffer = frameBuffer();
    double fx = pixelFraction(pixelX, buffer.width);
    double fy = pixelFraction(pixelY, buffer.height);
    double smallest = std::fmin(1.0, smallestViewSpan / (asked.highX - asked.lowX));
    double size = std::fmax(view.size / factor, smallest);
    View zoomed = wholeView;
    if (size < 1.0) {
        // The picture's point under the pixel stays under it.
        zoomed.left = keptOver(view.left + fx * (view.size - size), size);
        zoomed.top = keptOver(view.top + fy * (view.size - size), size);
        zoomed.size = size;
    }
    bool changed =
        !(zoomed.left == view.left && zoomed.top == view.top && zoomed.size == view.size);
    view = zoomed;
    applyView();
    return changed;
}

bool moveView(double pixelDx, double pixelDy) {
    if (!worldWindow.set) {
        return false;
    }
    const FrameBuffer& buffer = frameBuffer();
    View moved = view;
    moved.left = keptOver(view.left - pixelFraction(pixelDx, buffer.width) * view.size, view.size);
    moved.top = keptOver(view.top - pixelFraction(pixelDy, buffer.height) * view.size, view.size);
    bool changed = moved.left != view.left || moved.top != view.top;
    view = moved;
    applyView();
    return changed;
}
