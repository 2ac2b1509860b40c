#include "vector_sink.h"

const VectorSink* activeVectorSink = nullptr;
bool framePixelsDrawn = true;

void setVectorSink(const VectorSink* newSink, SinkPixels pixels) {
    activeVectorSink = newSink;
    framePixelsDrawn = newSink == nullptr || pixels == SinkPixels::drawn;
}
