#include "exe_file.h"

#include "byte_file.h"
#include "cheat_settings.h"
#include "exe_version.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

ExeIdentity exeAsRead{};

namespace {

constexpr const char* updateMessages[settingCount] = {
    "Updating Number of Weapons\n", "Updating Number of Keys\n", "Cheat in Nigthmare mode\n"};

constexpr const char* changedReason = "the file has changed since it was read";

FileResult success() {
    return {FileOutcome::done, nullptr};
}

FileResult failure(FileOutcome outcome, const char* reason) {
    return {outcome, reason};
}

// The span as the file holds it now, and what fstat says of the file; changedSinceRead unless
// the file still has the version's length.
FileResult readCurrentSpan(ByteFile& file, int16_t version, uint8_t* bytes, ByteFileInfo& info) {
    if (!statByteFile(file, info)) {
        return failure(FileOutcome::failed, byteFileReason(file));
    }
    if (!info.regular || info.length != exeVersions[version].fileLength) {
        return failure(FileOutcome::changedSinceRead, changedReason);
    }
    SettingSpan span = settingSpan(version);
    if (!readSpan(file, span.start, bytes, static_cast<size_t>(span.length))) {
        return file.error == 0 ? failure(FileOutcome::changedSinceRead, changedReason)
                               : failure(FileOutcome::failed, byteFileReason(file));
    }
    return success();
}

uint8_t& spanByte(uint8_t* bytes, int16_t version, int16_t setting) {
    return bytes[settingPosition(version, setting) - settingSpan(version).start];
}

bool anySettingChanged() {
    for (int16_t setting = 0; setting < settingCount; ++setting) {
        if (cheatSettings.current[setting] != cheatSettings.asRead[setting]) {
            return true;
        }
    }
    return false;
}

// The announcements are out before the write begins.
void announceChanges() {
    for (int16_t setting = 0; setting < settingCount; ++setting) {
        if (cheatSettings.current[setting] != cheatSettings.asRead[setting]) {
            std::fputs(updateMessages[setting], stdout);
        }
    }
    std::fflush(stdout);
}

bool sameIdentity(const ByteFileInfo& info, const ExeIdentity& identity) {
    return info.device == identity.device && info.inode == identity.inode &&
           info.changeSeconds == identity.changeSeconds &&
           info.changeNanoseconds == identity.changeNanoseconds;
}

// With the file as read, the changed bytes go into its span and the span back in one write.
FileResult writeChangedSpan(ByteFile& file, int16_t version) {
    uint8_t bytes[settingSpanLimit];
    ByteFileInfo info{};
    FileResult result = readCurrentSpan(file, version, bytes, info);
    if (result.outcome == FileOutcome::done &&
        !sameIdentity(info, exeAsRead)) {
        result = failure(FileOutcome::changedSinceRead, changedReason);
    }
    for (int16_t setting = 0; result.outcome == FileOutcome::done && setting < settingCount;
         ++setting) {
        if (spanByte(bytes, version, setting) != cheatSettings.asRead[setting]) {
            result = failure(FileOutcome::changedSinceRead, changedReason);
        }
        spanByte(bytes, version, setting) = cheatSettings.current[setting];
    }
    if (result.outcome != FileOutcome::done) {
        return result;
    }
    SettingSpan span = settingSpan(version);
    if (!writeSpan(file, span.start, bytes, static_cast<size_t>(span.length))) {
        return failure(FileOutcome::failed, byteFileReason(file));
    }
    return success();
}

} // namespace

int16_t detectExeVersion() {
    ByteFile file;
    if (!openByteFile(file, exePath.c_str(), ByteFileAccess::readOnly)) {
        return exeNotOpened;
    }
    ByteFileInfo info{};
    bool regular = statByteFile(file, info) && info.regular;
    closeByteFile(file);
    for (int16_t index = 0; regular && index < exeVersionCount; ++index) {
        if (info.length == exeVersions[index].fileLength) {
            return index;
        }
    }
    return -1;
}

FileResult readSettings(int16_t version) {
    ByteFile file;
    if (!openByteFile(file, exePath.c_str(), ByteFileAccess::readOnly)) {
        return failure(FileOutcome::failed, byteFileReason(file));
    }
    uint8_t bytes[settingSpanLimit];
    ByteFileInfo info{};
    FileResult result = readCurrentSpan(file, version, bytes, info);
    closeByteFile(file);
    if (result.outcome != FileOutcome::done) {
        return failure(FileOutcome::failed, result.reason);
    }
    exeAsRead = {info.device, info.inode, info.changeSeconds, info.changeNanoseconds};
    for (int16_t setting = 0; setting < settingCount; ++setting) {
        cheatSettings.current[setting] = spanByte(bytes, version, setting);
        cheatSettings.asRead[setting] = spanByte(bytes, version, setting);
    }
    return success();
}

FileResult writeSettings(int16_t version) {
    if (!anySettingChanged()) {
        return success();
    }
    ByteFile file;
    if (!openByteFile(file, exePath.c_str(), ByteFileAccess::readWrite)) {
        return failure(FileOutcome::notOpened, byteFileReason(file));
    }
    // Root's open ignores the mode; a file marked read-only is still one not to write.
    ByteFileInfo info{};
    if (!statByteFile(file, info) || !info.writableMode) {
        closeByteFile(file);
        return failure(FileOutcome::notOpened,
                       info.writableMode ? byteFileReason(file) : std::strerror(EACCES));
    }
    announceChanges();
    FileResult result = writeChangedSpan(file, version);
    if (result.outcome != FileOutcome::done) {
        closeByteFile(file);
        return result;
    }
    if (!syncAndCloseByteFile(file)) {
        return failure(FileOutcome::failed, byteFileReason(file));
    }
    return success();
}
