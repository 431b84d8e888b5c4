// The start-up load: every image and sound and every pre-rendered set, as
// loadAllAssets makes them behind the loading bar. One load per process (the
// catalogue is never freed), so the benchmark runs a single iteration and
// reports the peak resident memory with it. Run from the build folder:
//   SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./bench/bench_loading
// The loading bar's own cost (fasterLoading off) shows in the game's log line.
#include "harness.h"
#include "settings.h"
#include "shell.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

static double peakResidentMB()
{
    FILE *f = fopen("/proc/self/status", "r");
    if (!f) {
        return 0;
    }
    char line[256];
    double mb = 0;
    while (fgets(line, sizeof line, f)) {
        if (strncmp(line, "VmHWM:", 6) == 0) {
            mb = atof(line + 6) / 1024.0;
        }
    }
    fclose(f);
    return mb;
}

static void BM_LoadAllAssets(benchmark::State &state)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    startHeadlessSdl();
    GameSandbox sandbox;
    FakePlatformScope scope;
    showLoadingScreen();
    loadSettings();
    loadGraphicSettings();
    settings.fasterLoading = (short)state.range(0);
    for (auto _ : state) {
        loadAllAssets();
    }
    state.counters["peak_rss_MB"] = peakResidentMB();
    state.counters["bar_steps"] = loadingBarStep;
    state.counters["reports"] = (double)scope.fake.boxes.size();
}
BENCHMARK(BM_LoadAllAssets)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
