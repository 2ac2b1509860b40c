#include "patch_file.h"

#include "byte_file.h"
#include "line_reader.h"

#include <cerrno>
#include <cstring>

bool readYesAnswer() {
    char first[2];
    return readBoundedLine(first, sizeof first) && (first[0] == 'Y' || first[0] == 'y');
}

namespace {

// Root's open ignores the mode, so a file with no write bit is refused here as well.
bool openForPatch(ByteFile& file, const char* path) {
    if (!openByteFile(file, path, ByteFileAccess::readWrite)) {
        return false;
    }
    ByteFileInfo info{};
    if (!statByteFile(file, info) || !info.writableMode) {
        closeByteFile(file);
        file.error = EACCES;
        return false;
    }
    return true;
}

bool stretchIsExpected(ByteFile& file, int32_t offset) {
    uint8_t stretch[patchLength];
    return offset >= 0 && readSpan(file, offset, stretch, sizeof stretch) &&
           std::memcmp(stretch, expectedBytes, sizeof stretch) == 0;
}

} // namespace

PatchResult patchFile(const char* path, int32_t offset) {
    ByteFile file;
    if (!openForPatch(file, path)) {
        return {PatchOutcome::notOpened, file.error};
    }
    // The check and the rewrite on one descriptor: the bytes verified are the ones replaced.
    if (!stretchIsExpected(file, offset)) {
        closeByteFile(file);
        return {PatchOutcome::notThisVersion, 0};
    }
    if (!writeSpan(file, offset, replacementBytes, sizeof replacementBytes)) {
        int error = file.error;
        closeByteFile(file);
        return {PatchOutcome::writeFailed, error};
    }
    if (!syncAndCloseByteFile(file)) {
        return {PatchOutcome::writeFailed, file.error};
    }
    return {PatchOutcome::patched, 0};
}
