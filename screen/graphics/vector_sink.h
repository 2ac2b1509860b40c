#pragma once
// The vector sink set through setVectorSink, for the drawing operations that report to it.

#include "screen.h"

// The sink in force, or nullptr; read inline, as every line, point and text asks.
extern const VectorSink* activeVectorSink;

inline const VectorSink* vectorSink() {
    return activeVectorSink;
}
