#pragma once
// While a graphics surface shows a picture it installs a poll function here. The key waits call
// it on every turn: it keeps the surface alive (events, redraw) and returns a key typed into it,
// or a key code for a closed window, or -1 when there is none.

using SurfaceKeyPoll = int (*)();

void setSurfaceKeyPoll(SurfaceKeyPoll poll); // nullptr removes it
