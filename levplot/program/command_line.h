#pragma once
// The viewer's one command line: which of its forms it is, what each form takes, and the usage
// line of a form given wrong.

#include "export_options.h"

enum class LevplotForm {
    menu,       // levplot <file.wad>
    mapByName,  // levplot --map NAME <file.wad>
    exportMaps, // levplot --png/--svg/--size ... <file.wad>
    listMaps,   // levplot --list <file.wad>
};

struct LevplotCommand {
    LevplotForm form = LevplotForm::menu;
    const char* wadPath = nullptr;
    const char* mapName = nullptr; // with mapByName, as typed
    ExportOptions exportOptions;   // with exportMaps
};

enum class CommandParse { ok, usage, badSize };

// The form is told by the arguments: --list anywhere is the table's (which mixes with nothing);
// else by the first: --png, --svg or --size followed by more is the export's, --map followed by
// more is --map's, any other the menu's.
CommandParse parseLevplotCommand(int argc, char** argv, LevplotCommand& command);
// The form's usage line, or the bad size message, on standard error.
void reportCommandFault(CommandParse fault, const LevplotCommand& command);
