#pragma once
// While a graphics surface shows a picture it installs a poll function here. The key waits call
// it on every turn: it keeps the surface alive (events, redraw) and returns a key typed into it,
// or a key code for a closed window, or -1 when there is none.

#include <string>

using SurfaceKeyPoll = int (*)();

void setSurfaceKeyPoll(SurfaceKeyPoll poll); // nullptr removes it

// Bytes typed into the terminal that were read while it was asked something: the key waits
// take them before reading the terminal again.
void keepTypedBytes(const std::string& bytes);
// What no key wait took goes back to standard input's stream, for line input; the switch to
// text mode calls it.
void returnTypedBytesToStream();
