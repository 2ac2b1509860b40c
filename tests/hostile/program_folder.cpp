#include "program_folder.h"

#include <sys/stat.h>

ProgramFolder::ProgramFolder() {
    writeFileBytes(dir.file("Modern.fon"), readFileBytes(builtShareDir() + "/Modern.fon"));
    std::string game = "#!/bin/sh\nexit 0\n";
    writeFileBytes(dir.file("doom"), std::vector<uint8_t>(game.begin(), game.end()));
    chmod(dir.file("doom").c_str(), 0755);
}

RunOptions ProgramFolder::options(const std::string& input) const {
    RunOptions options;
    options.workingDirectory = dir.path();
    options.standardInput = input;
    options.closedInput = input.empty();
    options.env["DISPLAY"] = std::nullopt;
    options.env["WAYLAND_DISPLAY"] = std::nullopt;
    options.env["SDL_VIDEODRIVER"] = "dummy";
    options.env["PATH"] = dir.path() + ":/usr/bin:/bin"; // the folder's own doom, not the game
    options.timeoutSeconds = 30;                         // only stops a hang
    return options;
}

ProgramResult ProgramFolder::run(const std::string& program, const std::vector<std::string>& args,
                                 const std::string& input) const {
    return runProgram(builtProgram(program), args, options(input));
}
