#pragma once
// levplot --png / --svg: every map of a WAD file written as a picture file, drawn by the same
// steps as the viewer's picture, with no screen, keyboard or menu.

#include "export_options.h"

// Runs the export with its options as parsed; returns the exit status: 0 when every file was
// written, 1 after a failure, each reported on standard error.
int runMapExport(const ExportOptions& given);
