#pragma once
// While a graphics surface shows a picture it installs a poll function here. The key waits call
// it on every turn: it keeps the surface alive (events, redraw) and returns a key typed into it,
// or a key code for a closed window, or -1 when there is none.

using SurfaceKeyPoll = int (*)();

void setSurfaceKeyPoll(SurfaceKeyPoll poll); // nullptr removes it

// A mouse report of the SGR form (ESC [ < button ; column ; row M, m on release), never a key:
// while a surface asked for reports it installs a sink here, and reports go to it; without one
// they are dropped whole.
struct MouseReport {
    int button; // the SGR button code: 0 to 2 the buttons, +32 a motion, 64 and 65 the wheel
    int column; // of the cell, from 1
    int row;
    bool released;
};
using SurfaceMouseSink = void (*)(const MouseReport& report);
void setSurfaceMouseSink(SurfaceMouseSink sink); // nullptr removes it
// Input already there for the key waits: a burst of reports not yet read.
bool keyBytesWaiting();
