// Shared by the fuzz targets: a sandbox game folder to work in, the fake
// platform that records message boxes, and a check that stops the run
// with a message when an invariant fails.
#pragma once

#include "harness.h"
#include "settings.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The whole file, bytes as they are; "" when it cannot be read.
inline std::string readFile(const char *path)
{
    std::string s;
    FILE *f = fopen(path, "rb");
    if (!f) {
        return s;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) {
        s.append(buffer, n);
    }
    fclose(f);
    return s;
}

// Names in a folder, without "." and "..".
inline std::vector<std::string> folderEntries(const char *path)
{
    std::vector<std::string> names;
    DIR *d = opendir(path);
    if (!d) {
        return names;
    }
    while (struct dirent *e = readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    closedir(d);
    return names;
}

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

    // The game's log of one input: stdout goes to a file in the folder,
    // emptied by startLog and read back by takeLog.
    void startLog()
    {
        if (!logging_) {
            logging_ = freopen("fuzz.log", "w+", stdout) != nullptr;
            if (!logging_) {
                fprintf(stderr, "cannot log to fuzz.log\n");
                abort();
            }
        }
        fflush(stdout);
        if (ftruncate(fileno(stdout), 0) != 0 || fseek(stdout, 0, SEEK_SET) != 0) {
            abort();
        }
    }
    std::string takeLog()
    {
        fflush(stdout);
        return readFile("fuzz.log");
    }

private:
    std::string folder_;
    bool logging_ = false;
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

// The one world of a fuzz program that needs nothing more in its folder.
inline FuzzWorld &plainFuzzWorld()
{
    static FuzzWorld w;
    return w;
}

// A settings file from an input: its first byte answers the offer of a new
// file, the rest is written to path; settings and boxes start fresh.
inline void startSettingsInput(FuzzWorld &w, const char *path, const uint8_t *data, size_t size)
{
    bool yes = size > 0 && (data[0] & 1);
    if (size > 0) {
        data++;
        size--;
    }
    w.writeInput(path, data, size);
    w.fake.boxes.clear();
    w.fake.answers.clear();
    w.fake.defaultAnswer = yes;
    settings = Settings{};
    settingsWriteErrorShown = false;
}

inline int errorBoxes(const FakePlatform &fake)
{
    int n = 0;
    for (const FakePlatform::Box &b : fake.boxes) {
        n += b.title == "Error";
    }
    return n;
}
