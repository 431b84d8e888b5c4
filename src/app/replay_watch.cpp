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
    ReplayRun run;
    if (!openReplayRun(path, &run)) {
        char text[160];
        snprintf(text, sizeof text, "This replay cannot be played: %s", run.reason.c_str());
        showError(text);
        return 2;
    }
    char line[600];
    snprintf(line, sizeof line, "Playing replay %s", path);
    log(line);
    GameOptions game = options.game;
    game.recordReplay = false;
    playReplayRun(run, game, true);
    std::string fields = resultFields(run.replay.header.map, run.playback.result);
    const char *how = run.verdict == ReplayRun::InSync ? "as recorded" : run.reason.c_str();
    snprintf(line, sizeof line, "Replay ended: %s (%s)", fields.c_str(), how);
    log(line);
    return run.verdict == ReplayRun::OutOfSync ? 3 : 0;
}
