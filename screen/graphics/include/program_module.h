#pragma once
// Parts of the programs built as modules of their own, so the libraries behind them are loaded
// only by a run that uses them. A module lies in the suite's private library folder, found from
// the program's own folder, and exports one entry, which returns its table. The program exports
// nothing: what a module needs of it comes in through that table's functions.

#include "loaded_library.h"

#include <cstdint>
#include <string>

// Which table a module's entry returns.
enum class ModuleKind : uint16_t {
    window = 1,
    terminalPicture = 2,
    pngPicture = 3,
};

// The head of every module's table, read before anything else of it: a module of another kind,
// or from a build whose tables differ (a partial upgrade), is refused as a missing one is. Eight
// bytes, so reading it from an older, untagged table stays within its first entry.
struct ModuleTag {
    uint32_t magic;   // moduleMagic: a table of this suite's modules at all
    ModuleKind kind;  // the table that follows
    uint16_t version; // moduleTableVersion of the build that made the module
};
inline constexpr uint32_t moduleMagic = 0x444D5442; // "DMTB"
// Raised whenever a table, or what the program lends a surface, changes.
inline constexpr uint16_t moduleTableVersion = 1;

inline constexpr ModuleTag moduleTag(ModuleKind kind) {
    return {moduleMagic, kind, moduleTableVersion};
}

// Every module's entry, the one name looked up in it: the module's table.
extern "C" const void* doomsuiteModuleTable();
inline constexpr char moduleEntryName[] = "doomsuiteModuleTable";

// The folder of the running program's file, ending in '/'; empty when it cannot be read.
std::string programFolder();

// A module of the modules' folder whose entry returns a Table.
template <typename Table> struct ProgramModule {
    const char* file; // such as "window_surface.so"
    ModuleKind kind;  // what its table must say it is
    LoadedLibrary library;
};

// The module's table, loading it on the first call; nullptr when it cannot be loaded or its tag
// is not kind's of this version, which the first call said on standard error: "Can't load
// <path>: <the loader's message>", or "... not a <kind> module of this version".
const void* loadProgramModule(const char* file, ModuleKind kind, LoadedLibrary& library);

template <typename Table> const Table* moduleTable(ProgramModule<Table>& module) {
    return static_cast<const Table*>(loadProgramModule(module.file, module.kind, module.library));
}
