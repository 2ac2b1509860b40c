#pragma once
// The terminfo functions the text screen uses, from libtinfo, loaded the first time a terminal
// is prepared: a run whose output is no terminal never loads the library.

#include <term.h>

struct TerminfoLibrary {
    decltype(&::setupterm) setupterm;
    decltype(&::tigetstr) tigetstr;
    decltype(&::tigetnum) tigetnum;
    decltype(&::tputs) tputs;
    decltype(&::tiparm) tiparm;
};

// The library's functions; nullptr when it cannot be loaded, and then the terminal is one the
// terminfo database does not know.
const TerminfoLibrary* terminfoLibrary();
