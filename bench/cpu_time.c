/* Runs one command with standard input and output from and to the files given and prints the
 * CPU time it used, user and system, in microseconds; the benchmark script takes medians.
 *   cpu_time IN OUT program [args...] */
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

static int redirect(const char* path, int flags, int target) {
    int fd = open(path, flags, 0600);
    return fd >= 0 && dup2(fd, target) == target && close(fd) == 0;
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: cpu_time IN OUT program [args...]\n");
        return 2;
    }
    pid_t child = fork();
    if (child == 0) {
        if (redirect(argv[1], O_RDONLY, 0) && redirect(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 1)) {
            execv(argv[3], argv + 3);
        }
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (child < 0 || wait4(child, &status, 0, &usage) != child) {
        perror("cpu_time");
        return 2;
    }
    long micros = (long)(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L +
                  (long)(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    printf("%ld\n", micros);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
