#pragma once
// The WADs of a .zip, .pk3 or .7z archive: each read out of the archive, through libarchive,
// into a file without a name, so that a WAD's reader takes it as it takes a WAD on disk.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The most bytes one member may hold: no WAD offset reaches beyond it.
inline constexpr int64_t archiveMemberLimit = int64_t{1} << 31;

enum class ArchiveStatus : uint8_t {
    notArchive, // no archive by its first bytes, or no regular file that opens: read it as a WAD
    opened,     // wads holds one WAD or more
    unreadable, // a damaged archive, a WAD that could not be held, or libarchive that will not
                // load: message says which
    noWad,      // message: "No WAD in <path>"
};

// One WAD of an archive, in the order the archive lists its members.
struct ArchiveWad {
    std::string memberName; // as the archive names it, folders included
    std::string mapName;    // the map a member in maps/ gives ("MAP05"); empty for any other
    FILE* stream = nullptr; // the WAD's bytes, positioned at its start; closed by closeArchiveWads
    int64_t length = 0;     // bytes in stream
};

// Every line is a whole message without its newline, with outside names (the path, members,
// the library's words) shown as on standard error: through the '?' rule there on a terminal.
struct ArchiveWads {
    ArchiveStatus status = ArchiveStatus::notArchive;
    std::vector<ArchiveWad> wads; // filled only when status is opened
    std::vector<std::string>
        leftOut;         // a line per member left out: encrypted, unsupported, too large
    std::string message; // for unreadable and noWad: "Can't read <path>: <words>"
};

// Reads the archive at path: its members whose name ends in ".wad" (any case, any folder) and
// that begin as a WAD does; folders, links, devices, other files and archives inside are passed
// over. A member is read up to its stated size and at most archiveMemberLimit bytes; one that
// would pass either, is encrypted or uses a method the library lacks is left out with a line.
// Any other fault of the archive ends the read: status unreadable, no WADs kept.
// Closes what archive held before. Returns archive.status.
ArchiveStatus openArchiveWads(const char* path, ArchiveWads& archive);
// Closes every WAD's stream and empties the lists.
void closeArchiveWads(ArchiveWads& archive);
