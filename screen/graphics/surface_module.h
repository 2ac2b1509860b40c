#pragma once
// The window and the terminal picture are each built as a module of their own (SDL2 behind the
// one, libchafa and GLib behind the other), loaded the first time a run may show that surface,
// so a run that never shows it never loads those libraries. A module resolves the screen's own
// functions from the executable, which exports them.

// What a module's entry point hands over: the surface's functions.
struct SurfaceFunctions {
    bool (*open)();
    int (*poll)();
    void (*close)();
};

// The surfaces as the mode switch tries them: each loads its module on the first open, when the
// run may show it (a desktop named; the terminal on standard output), and forwards to it. The
// module's own functions are those of surfaces.h; these have names of their own, so a module
// never binds to them in their place.
bool openWindowModule();
int pollWindowModule();
void closeWindowModule();
bool openTerminalModule();
int pollTerminalModule();
void closeTerminalModule();

// Each module's entry point, by the name it is looked up with.
using SurfaceEntryPoint = const SurfaceFunctions* (*)();
inline constexpr const char windowEntryName[] = "doomsuiteWindowSurface";
inline constexpr const char terminalEntryName[] = "doomsuiteTerminalSurface";
