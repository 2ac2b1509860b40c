#pragma once
// Runs of a built program under conditions a test cannot get from file modes alone.

#include "run_program.h"

#include <string>
#include <vector>

// Runs the program as an unprivileged user, so that file modes hold even when the tests run
// as root (where they stop no write). Without root it runs the program as it is.
// skipReason tells why it cannot be done here; the result is then empty.
ProgramResult runUnprivileged(const std::string& program, const std::vector<std::string>& args,
                              const RunOptions& options, std::string& skipReason);

// Runs the program with a file size limit of 512 bytes and SIGXFSZ ignored, so that every
// write at a larger offset fails with EFBIG while reads go on as usual.
ProgramResult runWithSmallFileLimit(const std::string& program,
                                    const std::vector<std::string>& args,
                                    const RunOptions& options);
