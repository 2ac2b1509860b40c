#pragma once
// The surfaces built as modules, each handing the program its SurfaceFunctions (surface_module.h).

#include "surface_module.h"

// In a module: the program's table, as the surface's open was handed it.
extern const SurfaceHost* program;

bool openWindowSurface(const SurfaceHost* host);
int pollWindowSurface();
void closeWindowSurface();

bool openTerminalPicture(const SurfaceHost* host);
int pollTerminalPicture();
void closeTerminalPicture();
