#include "export_options.h"

#include "decimal_digits.h"
#include "screen.h"

#include <cstring>

namespace {

// Digits up to the stop character or the end; false for none, others, or a value over limit.
bool readDimension(const char*& text, char stop, int& value) {
    DecimalDigits digits{offscreenSizeLimit};
    text = takeDecimalDigits(digits, text);
    value = static_cast<int>(boundedDecimal(digits));
    return digits.count != 0 && !digits.above && *text == stop && value >= 1;
}

bool parseSize(const char* text, int& width, int& height) {
    if (!readDimension(text, 'x', width)) {
        return false;
    }
    ++text;
    return readDimension(text, '\0', height);
}

// The folder argument of an option; false when it is missing or the option came before.
bool takeFolder(const char*& folder, int& i, int argc, char** argv) {
    if (folder != nullptr || i + 1 >= argc) {
        return false;
    }
    folder = argv[++i];
    return true;
}

} // namespace

ExportParse parseExportOptions(int argc, char** argv, ExportOptions& options) {
    int i = 1;
    for (; i < argc - 1; ++i) {
        const char* option = argv[i];
        bool taken = false;
        if (std::strcmp(option, "--png") == 0) {
            taken = takeFolder(options.pngFolder, i, argc, argv);
        } else if (std::strcmp(option, "--svg") == 0) {
            taken = takeFolder(options.svgFolder, i, argc, argv);
        } else if (std::strcmp(option, "--size") == 0 && options.sizeText == nullptr) {
            options.sizeText = argv[++i];
            taken = true;
        }
        if (!taken) {
            return ExportParse::usage;
        }
    }
    if (i != argc - 1 || (options.pngFolder == nullptr && options.svgFolder == nullptr)) {
        return ExportParse::usage;
    }
    options.wadPath = argv[i];
    if (options.sizeText != nullptr &&
        !parseSize(options.sizeText, options.width, options.height)) {
        return ExportParse::badSize;
    }
    return ExportParse::ok;
}
