#pragma once
// Text sizes are asked for in the pixels of a screen 480 pixels high; a taller surface draws
// text larger in proportion, a smaller one never smaller than asked.

#include <algorithm>

inline constexpr int textReferenceHeight = 480;

inline double textScaleFor(int surfaceHeight) {
    return std::max(1.0, static_cast<double>(surfaceHeight) / textReferenceHeight);
}
