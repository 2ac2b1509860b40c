#pragma once
// The launcher's folder for the WADs it takes out of an archive: made private, and removed with
// its files when the game ends or a signal ends the launcher first.

#include <string>

// Makes a new folder of mode 0700 under the first of $XDG_RUNTIME_DIR, $TMPDIR and /tmp that
// takes one (unset or empty variables passed over), and from then until removePrivateFolder has
// SIGTERM, SIGINT and SIGHUP remove it (a clean-up of the one signal installer) before they end
// the launcher as they would have.
// Returns its path; empty, with errno set, when no place takes one.
std::string makePrivateFolder();
// Removes the folder made and every file in it.
void removePrivateFolder();
