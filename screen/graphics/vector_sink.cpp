#include "vector_sink.h"

namespace {
const VectorSink* sink = nullptr;
}

void setVectorSink(const VectorSink* newSink) {
    sink = newSink;
}

const VectorSink* vectorSink() {
    return sink;
}
