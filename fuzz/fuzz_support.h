// Shared by the fuzz targets: a sandbox game folder to work in, the fake
// platform that records message boxes, and a check that stops the run
// with a message when an invariant fails.
#pragma once

#include "harness.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

struct FuzzWorld {
    FakePlatformScope scope;
    FakePlatform &fake = scope.fake;
    FuzzWorld()
    {
        // A game folder of its own, in memory where there is a tmpfs: every
        // input is written as a file, and a disk would set the pace.
        char folder[] = "/dev/shm/orbitane-fuzz-XXXXXX";
        char fallback[] = "/tmp/orbitane-fuzz-XXXXXX";
        const char *dir = mkdtemp(folder);
        if (!dir) {
            dir = mkdtemp(fallback);
        }
        if (!dir || chdir(dir) != 0 || mkdir("images", 0755) != 0 || mkdir("maps", 0755) != 0) {
            fprintf(stderr, "cannot make a game folder\n");
            abort();
        }
        folder_ = dir;
        // The game logs every load; the fuzzer's own output is on stderr.
        if (!freopen("/dev/null", "w", stdout)) {
            // keep logging to stdout then
        }
    }
    ~FuzzWorld()
    {
        std::string command = "rm -rf '" + folder_ + "'";
        if (system(command.c_str()) != 0) {
            // left behind in the temporary folder
        }
    }
    // The fuzzer's input as the file the reader opens.
    void writeInput(const char *relative, const uint8_t *data, size_t size)
    {
        FILE *f = fopen(relative, "wb");
        if (!f || fwrite(data, 1, size, f) != size || fclose(f) != 0) {
            fprintf(stderr, "cannot write %s\n", relative);
            abort();
        }
    }

private:
    std::string folder_;
};

#define FUZZ_CHECK(condition, ...)                                                                                     \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            fprintf(stderr, "invariant failed: %s\n", #condition);                                                     \
            fprintf(stderr, __VA_ARGS__);                                                                              \
            fprintf(stderr, "\n");                                                                                     \
            abort();                                                                                                   \
        }                                                                                                              \
    } while (0)
