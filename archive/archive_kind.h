#pragma once
// Which files are archives: told by their first bytes only, whatever their name.

#include <cstddef>
#include <cstdint>

enum class ArchiveKind : uint8_t {
    none,     // any other file, read as it always was
    zip,      // a local header first
    emptyZip, // the end record first, as an archive of no members begins
    sevenZip,
};

// The longest signature: what archiveKindOfBytes needs to tell every kind apart.
inline constexpr size_t archiveSignatureSize = 6;

ArchiveKind archiveKindOfBytes(const uint8_t* bytes, size_t size);
// The kind of an open file, read from its start without moving its position.
ArchiveKind archiveKindOfFile(int fd);
