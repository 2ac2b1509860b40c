#pragma once
// The labels' font file, found the same way for the viewer and for pictures written to files.

// Registers the fonts of Modern.fon in the current folder, else of the installed copy; false
// when neither could be read.
bool registerLabelFont();
