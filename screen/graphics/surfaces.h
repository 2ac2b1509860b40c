#pragma once
// The surfaces the mode switch tries in turn. Each opener sizes the frame buffer and returns
// true, or returns false having changed nothing; the poll is one turn of a key wait while the
// surface shows (see key_source.h).

bool openWindowSurface();
int pollWindowSurface();
void closeWindowSurface();

bool openTerminalPicture();
int pollTerminalPicture();
void closeTerminalPicture();

// Always opens: a buffer of a fixed size that nothing shows.
bool openOffscreenSurface();
