#pragma once
// The vector sink set through setVectorSink, for the drawing operations that report to it.

#include "screen.h"

// The sink in force, or nullptr.
const VectorSink* vectorSink();
