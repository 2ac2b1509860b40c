#include "exe_file.h"

#include "cheat_settings.h"
#include "exe_version.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string exePath = "DOOM.EXE";
CheatSettings cheatSettings{};

namespace {

constexpr const char* updateMessages[settingCount] = {
    "Updating Number of Weapons\n", "Updating Number of Keys\n", "Cheat in Nigthmare mode\n"};

constexpr const char* changedReason = "the file has changed since it was read";

// O_NONBLOCK keeps a FIFO in the file's place from stopping the program at the open.
int openExe(int access) {
    return open(exePath.c_str(), access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

// -1 for anything that is not a regular file, so that no version matches it.
off_t regularFileLength(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    return info.st_size;
}

FileResult failure(const char* reason) {
    return {false, reason};
}

FileResult readByteAt(int fd, int32_t position, uint8_t& value) {
    if (lseek(fd, position, SEEK_SET) != position) {
        return failure(strerror(errno));
    }
    ssize_t n;
    do {
        n = read(fd, &value, 1);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        return failure(strerror(errno));
    }
    return n == 1 ? FileResult{true, nullptr} : failure(changedReason);
}

FileResult writeByteAt(int fd, int32_t position, uint8_t value) {
    if (lseek(fd, position, SEEK_SET) != position) {
        return failure(strerror(errno));
    }
    ssize_t n;
    do {
        n = write(fd, &value, 1);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        return failure(strerror(errno));
    }
    return n == 1 ? FileResult{true, nullptr} : failure("nothing was written");
}

// Opens the file again and makes sure it is still the one detected.
FileResult openDetected(int access, int16_t version, int& fd) {
    fd = openExe(access);
    if (fd < 0) {
        return failure(strerror(errno));
    }
    if (regularFileLength(fd) != exeVersions[version].fileLength) {
        close(fd);
        fd = -1;
        return failure(changedReason);
    }
    return {true, nullptr};
}

bool anySettingChanged() {
    for (int16_t setting = 0; setting < settingCount; ++setting) {
        if (cheatSettings.*currentValue[setting] != cheatSettings.*readValue[setting]) {
            return true;
        }
    }
    return false;
}

} // namespace

int16_t detectExeVersion() {
    int fd = openExe(O_RDONLY);
    if (fd < 0) {
        return exeNotOpened;
    }
    off_t length = regularFileLength(fd);
    close(fd);
    int16_t result = -1;
    for (int16_t index = 0; index < exeVersionCount; ++index) {
        if (length == exeVersions[index].fileLength) {
            result = index;
        }
    }
    return result;
}

FileResult readSettings(int16_t version) {
    int fd = -1;
    FileResult result = openDetected(O_RDONLY, version, fd);
    for (int16_t setting = 0; result.ok && setting < settingCount; ++setting) {
        uint8_t value = 0;
        result = readByteAt(fd, settingPosition(version, setting), value);
        cheatSettings.*currentValue[setting] = value;
        cheatSettings.*readValue[setting] = value;
    }
    if (fd >= 0) {
        close(fd);
    }
    return result;
}

FileResult writeSettings(int16_t version) {
    if (!anySettingChanged()) {
        return {true, nullptr};
    }
    int fd = -1;
    FileResult result = openDetected(O_WRONLY, version, fd);
    if (!result.ok) {
        return result;
    }
    for (int16_t setting = 0; result.ok && setting < settingCount; ++setting) {
        uint8_t value = cheatSettings.*currentValue[setting];
        if (value != cheatSettings.*readValue[setting]) {
            fputs(updateMessages[setting], stdout);
            result = writeByteAt(fd, settingPosition(version, setting), value);
        }
    }
    // A write the system only carries out later can still fail at the flush.
    if (result.ok && fsync(fd) != 0) {
        result = failure(strerror(errno));
    }
    if (close(fd) != 0 && result.ok) {
        result = failure(strerror(errno));
    }
    return result;
}
