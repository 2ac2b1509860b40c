#pragma once
// A shared library loaded at most once and never unloaded (the libraries behind it keep exit
// handlers of their own): what the program made of it, or the loader's message when it would
// not load.

#include <string>

struct LoadedLibrary {
    const void* table = nullptr; // what the binder made of the library; nullptr when it failed
    bool tried = false;          // a library that failed is not tried again
    std::string message;         // the loader's words when it failed
};

// Makes the caller's table of an opened library, or returns nullptr when a name is missing.
using LibraryBinder = const void* (*)(void* handle);

// On the first call opens path and binds it; every call returns the table kept then.
const void* loadLibraryOnce(LoadedLibrary& library, const std::string& path, LibraryBinder bind);

// "Can't load <path>: <the loader's message>" on standard error, both through the '?' rule of a
// terminal: the path is the program's folder, the message names it again.
void sayNotLoaded(const std::string& path, const LoadedLibrary& library);
