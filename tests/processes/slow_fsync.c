// A slow disk for the tests of two copies at once: loaded with LD_PRELOAD,
// every fsync of a regular file takes SLOW_FSYNC_MS milliseconds longer, so
// a save stays half done long enough for another copy to start meanwhile.
#define _GNU_SOURCE
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

int fsync(int fd)
{
    const char *ms = getenv("SLOW_FSYNC_MS");
    struct stat st;
    if (ms && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        long wait = atol(ms);
        struct timespec pause = {wait / 1000, (wait % 1000) * 1000000L};
        nanosleep(&pause, NULL);
    }
    return (int)syscall(SYS_fsync, fd);
}
