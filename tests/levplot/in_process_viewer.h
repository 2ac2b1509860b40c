#pragma once
// Runs the viewer's steps in this process on a WAD held in memory, with what they print
// captured, and reads back the off-screen picture.

#include "frame_buffer.h"
#include "wad_writer.h"

#include <cstdint>
#include <string>

// No display, stdin at its end (key waits return at once), the label font registered.
// Call before the first viewer step; true when the font could be registered.
bool prepareInProcessViewer();

// Attaches the bytes as the viewer's WAD file and builds its map index.
class InProcessWad {
  public:
    explicit InProcessWad(Bytes bytes);
    ~InProcessWad();
    InProcessWad(const InProcessWad&) = delete;
    InProcessWad& operator=(const InProcessWad&) = delete;
    bool indexed() const { return indexed_; }
    // Locates the map, loads its vertices and paints it, as drawShownMap does before its key wait.
    // Returns what was printed; the picture is in frameBuffer().
    std::string paint(int16_t episode, int16_t mission);

  private:
    Bytes bytes_;
    bool indexed_ = false;
};

// Runs f with standard output going to a file; returns what it printed.
template <typename F> std::string captureStdout(F f);

std::string captureStdoutOf(void (*f)(void*), void* context);

template <typename F> std::string captureStdout(F f) {
    return captureStdoutOf([](void* c) { (*static_cast<F*>(c))(); }, &f);
}
