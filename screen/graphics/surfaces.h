#pragma once
// The surfaces built as modules, each handing the program its SurfaceFunctions (surface_module.h).

#include "surface_module.h"

// What the mouse does in a picture the program can draw afresh, said beside it.
inline constexpr char mouseHint[] = "any key goes on; wheel zooms, drag moves";
// Between the picture's name and the hint.
inline constexpr char hintDash[] = " \xE2\x80\x94 ";

// In a module: the program's table, as the surface's open was handed it.
extern const SurfaceHost* program;

bool openWindowSurface(const SurfaceHost* host);
int pollWindowSurface();
void closeWindowSurface();

bool openTerminalPicture(const SurfaceHost* host);
int pollTerminalPicture();
void closeTerminalPicture();
