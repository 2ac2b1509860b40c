#include "standard_options.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* helpOption = "--help";
constexpr const char* versionOption = "--version";

} // namespace

bool answerStandardOption(int argc, char** argv, const char* program, const char* helpText,
                          int& status) {
    if (argc != 2) {
        return false;
    }
    if (std::strcmp(argv[1], helpOption) == 0) {
        std::fputs(helpText, stdout);
    } else if (std::strcmp(argv[1], versionOption) == 0) {
        std::printf("%s (%s) %s\n", program, SUITE_PACKAGE, SUITE_VERSION);
    } else {
        return false;
    }
    // A help text that never arrived (a full disk, a closed pipe) is not a success.
    status = std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    return true;
}
