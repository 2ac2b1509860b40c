#include "byte_file.h"

#include "interrupted_call.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t anyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

bool fail(ByteFile& file, int error) {
    file.error = error;
    return false;
}

} // namespace

bool openByteFile(ByteFile& file, const char* path, ByteFileAccess access) {
    int flags = access == ByteFileAccess::readWrite ? O_RDWR : O_RDONLY;
    file.fd = open(path, flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (file.fd < 0) {
        return fail(file, errno);
    }
    // Non-blocking was only for the open; reads of a device wait as usual.
    if (fcntl(file.fd, F_SETFL, flags) != 0) {
        int error = errno;
        closeByteFile(file);
        return fail(file, error);
    }
    file.error = 0;
    return true;
}

bool statByteFile(ByteFile& file, ByteFileInfo& info) {
    struct stat st {};
    if (fstat(file.fd, &st) != 0) {
        return fail(file, errno);
    }
    info.device = st.st_dev;
    info.inode = st.st_ino;
    info.changeSeconds = st.st_ctim.tv_sec;
    info.changeNanoseconds = st.st_ctim.tv_nsec;
    info.length = st.st_size;
    info.regular = S_ISREG(st.st_mode);
    info.writableMode = (st.st_mode & anyWriteBit) != 0;
    return true;
}

bool readSpan(ByteFile& file, int64_t offset, uint8_t* bytes, size_t count) {
    size_t done = 0;
    while (done < count) {
        ssize_t n = retryInterrupted([&] {
            return pread(file.fd, bytes + done, count - done, offset + static_cast<off_t>(done));
        });
        if (n < 0) {
            return fail(file, errno);
        }
        if (n == 0) {
            return fail(file, 0);
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool writeSpan(ByteFile& file, int64_t offset, const uint8_t* bytes, size_t count) {
    size_t done = 0;
    while (done < count) {
        ssize_t n = retryInterrupted([&] {
            return pwrite(file.fd, bytes + done, count - done, offset + static_cast<off_t>(done));
        });
        if (n < 0) {
            return fail(file, errno);
        }
        if (n == 0) {
            return fail(file, EIO);
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool syncAndCloseByteFile(ByteFile& file) {
    if (file.fd < 0) {
        return true;
    }
    bool ok = fsync(file.fd) == 0 || fail(file, errno);
    if (close(file.fd) != 0 && ok) {
        ok = fail(file, errno);
    }
    file.fd = -1;
    return ok;
}

void closeByteFile(ByteFile& file) {
    if (file.fd >= 0) {
        close(file.fd);
        file.fd = -1;
    }
}

const char* byteFileReason(const ByteFile& file) {
    return file.error == 0 ? "the file ends before the bytes to read" : strerror(file.error);
}
