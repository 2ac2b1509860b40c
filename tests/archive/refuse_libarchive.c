/* Preloaded into the programs: dlopen refuses libarchive, as on a system without it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <string.h>

typedef void* (*DlOpen)(const char*, int);

void* dlopen(const char* file, int flags) {
    if (file != NULL && strstr(file, "libarchive") != NULL) {
        return NULL;
    }
    DlOpen real = (DlOpen)dlsym(RTLD_NEXT, "dlopen");
    return real(file, flags);
}
