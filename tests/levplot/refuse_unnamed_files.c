/* Preloaded into the viewer: openat refuses O_TMPFILE as NFS, CIFS, vfat and exfat do, so the
 * export takes its named scratch files. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/types.h>

typedef int (*OpenAt)(int, const char*, int, ...);

static int refuseOrOpen(const char* name, int dirfd, const char* path, int flags, va_list more) {
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    mode_t mode = (flags & O_CREAT) != 0 ? (mode_t)va_arg(more, int) : 0;
    OpenAt real = (OpenAt)dlsym(RTLD_NEXT, name);
    return real(dirfd, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list more;
    va_start(more, flags);
    int fd = refuseOrOpen("openat", dirfd, path, flags, more);
    va_end(more);
    return fd;
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list more;
    va_start(more, flags);
    int fd = refuseOrOpen("openat64", dirfd, path, flags, more);
    va_end(more);
    return fd;
}
