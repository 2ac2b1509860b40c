#include "exe_folder.h"

RunOptions ExeFolder::options(const std::string& input) const {
    RunOptions o;
    o.workingDirectory = dir.path();
    o.standardInput = input;
    o.closedInput = input.empty();
    return o;
}

ProgramResult ExeFolder::run(const std::string& program, const std::string& input,
                             const std::vector<std::string>& args) const {
    return runProgram(builtProgram(program), args, options(input));
}
