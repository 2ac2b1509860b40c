#pragma once
// Files without a name, for bytes too large to hold in memory: gone once closed.

// A new empty file open for reading and writing: O_TMPFILE in $TMPDIR (else /tmp), or, where
// that file system cannot make one, a memory file. -1 with errno set when neither can be made.
int openUnnamedFile();
