#include "standard_options.h"

#include "standard_streams.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* helpOption = "--help";
constexpr const char* versionOption = "--version";

void printHelp(const ProgramHelp& help) {
    std::fputs(help.text, stdout);
    std::printf("  %s %s      this text\n", help.program, helpOption);
    std::printf("  %s %s   the version\n", help.program, versionOption);
    if (help.argument != nullptr) {
        std::printf("%s named %s or %s is given as ./%s or ./%s.\n", help.argument, helpOption,
                    versionOption, helpOption, versionOption);
    }
}

} // namespace

bool answeredAtStart(int argc, char** argv, const ProgramHelp& help, int& status) {
    if (!keepStandardStreamsOpen()) {
        status = 1;
        return true;
    }
    if (argc != 2) {
        return false;
    }
    if (std::strcmp(argv[1], helpOption) == 0) {
        printHelp(help);
    } else if (std::strcmp(argv[1], versionOption) == 0) {
        std::printf("%s (%s) %s\n", help.program, SUITE_PACKAGE, SUITE_VERSION);
    } else {
        return false;
    }
    // A help text that never arrived (a full disk, a closed pipe) is not a success.
    status = std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    return true;
}
