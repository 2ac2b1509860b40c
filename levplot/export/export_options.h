#pragma once
// The command line that writes every map of a WAD file as a picture file:
// --png <folder> and/or --svg <folder>, an optional --size WxH, then the WAD file.

inline constexpr int defaultExportWidth = 1024;
inline constexpr int defaultExportHeight = 768;

struct ExportOptions {
    const char* pngFolder = nullptr; // nullptr: no PNG files
    const char* svgFolder = nullptr; // nullptr: no SVG files
    int width = defaultExportWidth;
    int height = defaultExportHeight;
    const char* wadPath = nullptr;
    const char* sizeText = nullptr; // the --size argument as typed
};

enum class ExportParse { ok, usage, badSize };

// Each option at most once, the WAD file last. badSize when the size is not two decimal numbers
// joined by 'x', each 1 to offscreenSizeLimit.
ExportParse parseExportOptions(int argc, char** argv, ExportOptions& options);
