// orbitane --replay FILE: a recorded game played in the window as it was
// played, with the viewer's keys for pause, speed and leaving.
#include "app.h"
#include "core.h"
#include "game.h"

#include <cstdio>
#include <cstring>

const char *replayArgument(int argc, char *argv[], bool *bad)
{
    const char *file = nullptr;
    *bad = false;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--replay") != 0) {
            continue; // not ours
        }
        if (i + 1 >= argc || file) {
            fprintf(stderr, "orbitane: --replay needs one file\nusage: orbitane --replay FILE\n");
            *bad = true;
            return nullptr;
        }
        file = argv[++i];
    }
    return file;
}

int watchReplay(const char *path, const StartOptions &options)
{
    ReplayRun run = watchReplayFile(path, options.game);
    if (run.verdict == ReplayRun::Unusable) {
        return 2;
    }
    return run.verdict == ReplayRun::OutOfSync ? 3 : 0;
}
