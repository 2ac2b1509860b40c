#pragma once
// A test's own folder to run the built programs in: the label font, a game that does nothing,
// and whatever files the test adds; no display, so no window ever opens.

#include "run_program.h"
#include "temp_dir.h"

#include <string>
#include <vector>

struct ProgramFolder {
    TempDir dir;

    // Holds Modern.fon and a `doom` that ends at once, first on PATH, so the launcher starts
    // nothing real.
    ProgramFolder();
    // How run starts a program: in the folder, no display, the folder first on PATH; an empty
    // input is a closed one.
    RunOptions options(const std::string& input) const;
    // Runs the program in the folder; an empty input is a closed one.
    ProgramResult run(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input) const;
};
