#pragma once
// The labels' font file, found the same way for the viewer and for pictures written to files.

// Registers the fonts of the first Modern.fon that holds any: in the current folder, in
// ../share/doomsuite/ from the program's folder, at the configured prefix; false when none does.
bool registerLabelFont();
