// The fixed patcher; PATCH_VARIANT names the variant this build patches for.

#include "patch_file.h"
#include "standard_options.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* exeName = "DOOM.EXE";

int runPatcher(const PatchVariant& variant) {
    fputs(variant.description, stdout);
    fflush(stdout);
    if (!readYesAnswer()) {
        fputs("OK! I will NOT doit!\n", stdout);
        return 1;
    }
    fputs("Checking DOOM.EXE\n", stdout);
    PatchResult result = patchFile(exeName, variant.patchOffset);
    switch (result.outcome) {
    case PatchOutcome::patched:
        fputs("Done!\n", stdout);
        return 0;
    case PatchOutcome::notOpened:
        fputs("Can't open DOOM.EXE for READ and WRITE!\n"
              "DOOM.EXE must be in current directory and not flagged READONLY.\n",
              stdout);
        return 1;
    case PatchOutcome::notThisVersion:
        fputs("Can't patch this version of DOOM.EXE sorry!\n", stdout);
        return 1;
    case PatchOutcome::writeFailed:
        break;
    }
    fflush(stdout);
    fprintf(stderr, "Can't write %s: %s\n", exeName, strerror(result.errorNumber));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    int status = 0;
    if (answeredAtStart(argc, argv, {PATCH_VARIANT.program, PATCH_VARIANT.helpText, nullptr},
                        status)) {
        return status;
    }
    return runPatcher(PATCH_VARIANT);
}
