#include "guarded_run.h"

#include "temp_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

const std::vector<std::string> asNobody = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup",
                                           "--clear-groups"};

std::vector<std::string> join(std::vector<std::string> first,
                              const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace

ProgramResult runUnprivileged(const std::string& program, const std::vector<std::string>& args,
                              const RunOptions& options, std::string& skipReason) {
    if (geteuid() != 0) {
        return runProgram(program, args, options);
    }
    if (access(asNobody[0].c_str(), X_OK) != 0) {
        skipReason = "setpriv is not installed, so nothing can run as an unprivileged user";
        return {};
    }
    RunOptions probe = options;
    probe.closedInput = true;
    auto reachable = [&](const std::string& path) {
        return runProgram(asNobody[0],
                          join({asNobody.begin() + 1, asNobody.end()},
                               {"/bin/sh", "-c", "test -x \"$0\" && test -r .", path}),
                          probe);
    };
    ProgramResult check = reachable(program);
    // A build under a folder closed to others (a clone in /root) runs from a copy nobody reaches.
    TempDir open;
    std::string runnable = program;
    if (check.status != 0) {
        runnable = open.file(std::filesystem::path(program).filename().string());
        std::error_code copyError;
        std::filesystem::copy_file(program, runnable, copyError);
        chmod(open.path().c_str(), 0755);
        check = reachable(runnable);
    }
    if (check.status != 0) {
        skipReason = "the user nobody cannot run " + program + " in the test folder: " + check.err;
        return {};
    }
    return runProgram(asNobody[0],
                      join({asNobody.begin() + 1, asNobody.end()}, join({runnable}, args)), options);
}

ProgramResult runWithSmallFileLimit(const std::string& program,
                                    const std::vector<std::string>& args,
                                    const RunOptions& options) {
    return runProgram("/bin/sh",
                      join({"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\"", program}, args),
                      options);
}
