#pragma once
// A test's own folder holding DOOM.EXE, and runs of the built editors in it.

#include "exe_image.h"
#include "run_program.h"
#include "temp_dir.h"

#include <string>
#include <vector>

struct ExeFolder {
    TempDir dir;
    std::string exe = dir.file("DOOM.EXE");

    ExeFolder() = default;
    explicit ExeFolder(const ExeBytes& bytes) { writeFileBytes(exe, bytes); }

    // Runs in the folder with the input through a pipe; an empty input is a closed one.
    RunOptions options(const std::string& input) const;
    ProgramResult run(const std::string& program, const std::string& input,
                      const std::vector<std::string>& args = {}) const;
};
