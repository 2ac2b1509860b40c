#pragma once
// The labels' font file, found the same way for the viewer and for pictures written to files.

// Registers the fonts of Modern.fon; false when none could be read.
bool registerLabelFont();
