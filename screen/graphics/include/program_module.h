#pragma once
// Parts of the programs built as modules of their own, so the libraries behind them are loaded
// only by a run that uses them. A module resolves the program's own functions from the program,
// which exports them; it is installed in the suite's private library folder, found from the
// program's own folder.

// The address of the entry point named in the module file (such as "window_surface.so"),
// loading the module on the first call; nullptr when it cannot be loaded. A module is loaded
// once and never unloaded: the libraries behind it keep their own exit handlers.
void* programModuleEntry(const char* file, const char* entryName);
