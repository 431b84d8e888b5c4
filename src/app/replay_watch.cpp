// orbitane --replay FILE, or orbitane FILE (as a file manager opens one): a
// recorded game played in the window as it was played, with the viewer's
// keys for pause, speed and leaving.
#include "app.h"
#include "core.h"
#include "game.h"

#include <cstdio>
#include <cstring>

namespace
{

// The options whose value is the next argument when it is not joined with '='.
bool takesValue(const char *option)
{
    static const char *const options[] = {"--map", "--scale", "--refresh"};
    for (const char *o : options) {
        if (strcmp(option, o) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

const char *replayArgument(int argc, char *argv[], bool *bad)
{
    const char *file = nullptr;
    *bad = false;
    for (int i = 1; i < argc; i++) {
        const char *named = nullptr;
        if (strcmp(argv[i], "--replay") == 0) {
            named = i + 1 < argc ? argv[++i] : nullptr;
            if (!named) {
                file = nullptr;
                *bad = true;
                break;
            }
        } else if (takesValue(argv[i])) {
            i++; // its value, whatever it looks like
            continue;
        } else if (argv[i][0] != '-' && argv[i][0] != '\0') {
            named = argv[i]; // a bare path: a file opened from the desktop
        } else {
            continue; // not ours
        }
        if (file) {
            *bad = true;
            break;
        }
        file = named;
    }
    if (*bad) {
        fprintf(stderr, "orbitane: one replay file at most\nusage: orbitane [--replay] FILE\n");
        return nullptr;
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
