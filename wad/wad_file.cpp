#include "wad_file.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int64_t streamLength(FILE* stream) {
    if (std::fseek(stream, 0, SEEK_END) != 0) {
        return -1;
    }
    long length = std::ftell(stream);
    std::rewind(stream);
    return length < 0 ? -1 : static_cast<int64_t>(length);
}

} // namespace

bool openWadFile(WadFile& wad, const char* path) {
    // Non-blocking only for the open, so that a FIFO with no writer cannot hold it there.
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    // Devices, FIFOs, sockets and folders hold no WAD that can be seeked in and measured.
    struct stat info {};
    FILE* stream = nullptr;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && fcntl(fd, F_SETFL, O_RDONLY) == 0) {
        stream = fdopen(fd, "rb");
    }
    if (stream == nullptr) {
        close(fd);
        return false;
    }
    attachWadStream(wad, stream);
    return true;
}

void attachWadStream(WadFile& wad, FILE* stream) {
    wad.stream = stream;
    wad.fileLength = streamLength(stream);
}

void closeWadFile(WadFile& wad) {
    if (wad.stream != nullptr) {
        std::fclose(wad.stream);
        wad.stream = nullptr;
    }
}

bool readWadHeader(WadFile& wad) {
    uint8_t bytes[wadHeaderSize];
    if (!readBytes(wad, bytes, sizeof bytes)) {
        return false;
    }
    WadHeader header = decodeWadHeader(bytes);
    if (header.identification[0] != 'I' && header.identification[0] != 'P') {
        return false;
    }
    if (header.identification[1] != 'W' || header.identification[2] != 'A' ||
        header.identification[3] != 'D') {
        return false;
    }
    wad.lumpCount = header.lumpCount;
    wad.directoryOffset = header.directoryOffset;
    wad.isIwad = header.identification[0] == 'I';
    return true;
}

int64_t lumpBytesInFile(const WadFile& wad, LumpLocation lump) {
    if (lump.filePos < 0 || lump.size < 0) {
        return 0;
    }
    if (wad.fileLength < 0) {
        return lump.size; // unknown length: the reads themselves stop at the end
    }
    int64_t available = std::max<int64_t>(0, wad.fileLength - lump.filePos);
    return std::min<int64_t>(lump.size, available);
}

int32_t lumpRecordCount(const WadFile& wad, LumpLocation lump, int recordSize) {
    return static_cast<int32_t>(
        std::min<int64_t>(lumpBytesInFile(wad, lump) / recordSize, maxLumpRecords));
}

bool seekLump(WadFile& wad, LumpLocation lump) {
    return lump.filePos >= 0 && std::fseek(wad.stream, lump.filePos, SEEK_SET) == 0;
}
