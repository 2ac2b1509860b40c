#include "whole_drawing.h"

#include <algorithm>

WholeStamp wholeStamp(const TextStamp& stamp, const FrameBuffer& buffer) {
    WholeStamp whole;
    if (stamp.blend == nullptr || stamp.topLow == unplaceable) {
        return whole;
    }
    // The places that keep the words on the buffer, those of them on it.
    int left = std::max(0, stamp.leftLow);
    int top = std::max(0, stamp.topLow);
    int lastLeft = std::min(buffer.width - 1, stamp.leftLow + static_cast<int>(stamp.leftSpan));
    int lastTop = std::min(buffer.height - 1, stamp.topLow + static_cast<int>(stamp.topSpan));
    if (lastLeft < left || lastTop < top) {
        return whole;
    }
    const int64_t denominatorX = wholeWindow.x.fraction.denominator;
    const int64_t denominatorY = wholeWindow.y.fraction.denominator;
    whole.biasX = wholeWindow.x.offset - left * denominatorX;
    whole.biasY = wholeWindow.y.offset - top * denominatorY;
    whole.countX = static_cast<uint64_t>((lastLeft - left + 1) * denominatorX);
    whole.countY = static_cast<uint64_t>((lastTop - top + 1) * denominatorY);
    whole.first = stamp.fittedPixels + ptrdiff_t{top} * stamp.fittedWidth + left + stamp.boxOffset;
    whole.width = static_cast<size_t>(stamp.fittedWidth);
    whole.words = stampBlendWords(stamp);
    whole.blend = stamp.blend;
    return whole;
}
