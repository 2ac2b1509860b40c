#include "vector_sink.h"

const VectorSink* activeVectorSink = nullptr;

void setVectorSink(const VectorSink* newSink) {
    activeVectorSink = newSink;
}
