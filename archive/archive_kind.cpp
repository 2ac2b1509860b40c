#include "archive_kind.h"

#include <cstring>
#include <unistd.h>

namespace {

struct Signature {
    ArchiveKind kind;
    const char* bytes;
    size_t size;
};

const Signature signatures[] = {
    {ArchiveKind::zip, "PK\x03\x04", 4},
    {ArchiveKind::emptyZip, "PK\x05\x06", 4},
    {ArchiveKind::sevenZip, "7z\xBC\xAF\x27\x1C", 6},
};

} // namespace

ArchiveKind archiveKindOfBytes(const uint8_t* bytes, size_t size) {
    for (const Signature& signature : signatures) {
        if (size >= signature.size && std::memcmp(bytes, signature.bytes, signature.size) == 0) {
            return signature.kind;
        }
    }
    return ArchiveKind::none;
}

ArchiveKind archiveKindOfFile(int fd) {
    uint8_t bytes[archiveSignatureSize];
    ssize_t got = pread(fd, bytes, sizeof bytes, 0);
    return got > 0 ? archiveKindOfBytes(bytes, static_cast<size_t>(got)) : ArchiveKind::none;
}
