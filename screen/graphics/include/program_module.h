#pragma once
// Parts of the programs built as modules of their own, so the libraries behind them are loaded
// only by a run that uses them. A module lies in the suite's private library folder, found from
// the program's own folder, and exports one entry, which returns its table. The program exports
// nothing: what a module needs of it comes in through that table's functions.

#include "loaded_library.h"

#include <string>

// Every module's entry, the one name looked up in it: the module's table.
extern "C" const void* doomsuiteModuleTable();
inline constexpr char moduleEntryName[] = "doomsuiteModuleTable";

// The folder of the running program's file, ending in '/'; empty when it cannot be read.
std::string programFolder();

// A module of the modules' folder whose entry returns a Table.
template <typename Table> struct ProgramModule {
    const char* file; // such as "window_surface.so"
    LoadedLibrary library;
};

// The module's table, loading it on the first call; nullptr when it cannot be loaded, which the
// first call said on standard error: "Can't load <path>: <the loader's message>".
const void* loadProgramModule(const char* file, LoadedLibrary& library);

template <typename Table> const Table* moduleTable(ProgramModule<Table>& module) {
    return static_cast<const Table*>(loadProgramModule(module.file, module.library));
}
