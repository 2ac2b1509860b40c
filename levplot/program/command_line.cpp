#include "command_line.h"

#include "screen.h"
#include "shown_text.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

constexpr int menuArguments = 2;        // levplot file.wad
constexpr int mapArguments = 4;         // levplot --map NAME file.wad
constexpr int leastOptionArguments = 3; // an option and one more: a form of its own
constexpr int listArguments = 3;        // levplot --list file.wad
constexpr const char* listOption = "--list";

struct FormUsage {
    LevplotForm form;
    const char* line;
};

constexpr FormUsage usageLines[] = {
    {LevplotForm::menu, "usage: LEVPLOT <file.wad>\n"},
    {LevplotForm::mapByName, "usage: LEVPLOT --map <name> <file.wad>\n"},
    {LevplotForm::exportMaps,
     "usage: LEVPLOT --png <folder> [--svg <folder>] [--size WxH] <file.wad>\n"},
    {LevplotForm::listMaps, "usage: LEVPLOT --list <file.wad>\n"},
};

LevplotForm formOf(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], listOption) == 0) {
            return LevplotForm::listMaps;
        }
    }
    if (argc < leastOptionArguments) {
        return LevplotForm::menu;
    }
    for (const char* option : {"--png", "--svg", "--size"}) {
        if (std::strcmp(argv[1], option) == 0) {
            return LevplotForm::exportMaps;
        }
    }
    return std::strcmp(argv[1], "--map") == 0 ? LevplotForm::mapByName : LevplotForm::menu;
}

} // namespace

CommandParse parseLevplotCommand(int argc, char** argv, LevplotCommand& command) {
    command = LevplotCommand{};
    command.form = formOf(argc, argv);
    switch (command.form) {
    case LevplotForm::exportMaps:
        switch (parseExportOptions(argc, argv, command.exportOptions)) {
        case ExportParse::ok:
            command.wadPath = command.exportOptions.wadPath;
            return CommandParse::ok;
        case ExportParse::usage:
            return CommandParse::usage;
        case ExportParse::badSize:
            return CommandParse::badSize;
        }
        return CommandParse::usage;
    case LevplotForm::mapByName:
        if (argc != mapArguments) {
            return CommandParse::usage;
        }
        command.mapName = argv[2];
        command.wadPath = argv[3];
        return CommandParse::ok;
    case LevplotForm::listMaps:
        if (argc != listArguments || std::strcmp(argv[1], listOption) != 0) {
            return CommandParse::usage;
        }
        command.wadPath = argv[2];
        return CommandParse::ok;
    case LevplotForm::menu:
        if (argc != menuArguments) {
            return CommandParse::usage;
        }
        command.wadPath = argv[1];
        return CommandParse::ok;
    }
    return CommandParse::usage;
}

void reportCommandFault(CommandParse fault, const LevplotCommand& command) {
    if (fault == CommandParse::badSize) {
        std::fprintf(stderr, "Bad size %s: give WIDTHxHEIGHT, each from 1 to %d\n",
                     shownText(stderr, command.exportOptions.sizeText).text(), offscreenSizeLimit);
        return;
    }
    for (const FormUsage& usage : usageLines) {
        if (usage.form == command.form) {
            std::fputs(usage.line, stderr);
        }
    }
}
