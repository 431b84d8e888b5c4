// The start-up load: every image and sound and every pre-rendered set, as
// loadAllAssets makes them behind the loading bar. One load per process (the
// catalogue is never freed), so the benchmark runs a single iteration and
// reports the peak resident memory with it. Run from the build folder:
//   SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./bench/bench_loading
// The loading bar's own cost (fasterLoading off) shows in the game's log line.
#include "harness.h"
#include "settings.h"
#include "app.h"
#include "assets.h"
#include "core.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <malloc.h>
#include <sys/resource.h>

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

static double processCpuMs()
{
    struct rusage use;
    getrusage(RUSAGE_SELF, &use);
    return (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
}

// Heap bytes in use, and what the allocator holds beyond them.
static double heapInUseMB()
{
    return (double)mallinfo2().uordblks / (1 << 20);
}

// Pixel bytes of each pre-rendered set; a run-length encoded surface keeps
// no plain pixels, so it counts as nothing here and shows in the heap figure.
template <class T, size_t N> static double setMB(T (&set)[N]);
static double setMB(SDL_Surface *s)
{
    return s && s->pixels ? (double)s->pitch * s->h / (1 << 20) : 0;
}
template <class T, size_t N> static double setMB(T (&set)[N])
{
    double mb = 0;
    for (auto &member : set) {
        mb += setMB(member);
    }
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
    int barSteps = 0;
    for (auto _ : state) {
        barSteps = loadAllAssets();
    }
    state.counters["peak_rss_MB"] = peakResidentMB();
    state.counters["heap_MB"] = heapInUseMB();
    state.counters["process_cpu_ms"] = processCpuMs(); // every thread's, set-up included
    state.counters["threads"] = preRenderThreadCount();
    if (getenv("ORBITANE_BENCH_SETS")) {
        state.counters["splatters_MB"] = setMB(enemySprites.splatterImages) + setMB(enemySprites.fatalSplatterImages) +
                                         setMB(enemySprites.fastSplatterImages);
        state.counters["dead_MB"] = setMB(enemySprites.deadEnemyImages) + setMB(enemySprites.deadFatalEnemyImages) +
                                    setMB(enemySprites.deadFastEnemyImages);
        state.counters["circles_MB"] = setMB(effectSprites.sightCircles);
        state.counters["cannon_MB"] = setMB(cannonSprites.cannonImages) + setMB(cannonSprites.muzzleFlashImages) +
                                      setMB(cannonSprites.bulletImages) + setMB(cannonSprites.critBulletImages);
        state.counters["enemies_MB"] = setMB(enemySprites.enemyImages) + setMB(enemySprites.splitterEnemyImages) +
                                       setMB(enemySprites.fastEnemyImages);
        state.counters["bars_MB"] = setMB(statsImages.statsBars) + setMB(gameImages.levelBarFills);
    }
    state.counters["bar_steps"] = barSteps;
    state.counters["reports"] = (double)scope.fake.boxes.size();
}
BENCHMARK(BM_LoadAllAssets)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One turn of a sparse 96 x 96 sprite as the sets make thousands of them:
// the library's rotozoomSurface (arg 0) against our loop, plain (1) and
// vectorised (2). The results are the same bytes (tested).
static void BM_RotateSprite(benchmark::State &state)
{
    startHeadlessSdl();
    SDL_Surface *sprite =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 96, 96, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    for (int y = 0; y < 96; y++) {
        for (int x = 0; x < 96; x++) {
            int dx = x - 48, dy = y - 48;
            Uint32 alpha = dx * dx + dy * dy < 40 * 40 ? 0xFF000000u : 0;
            ((Uint32 *)((Uint8 *)sprite->pixels + y * sprite->pitch))[x] =
                alpha | (Uint32)(x * 2) << 16 | (Uint32)(y * 2) << 8;
        }
    }
    setRotationLoop((RotationLoop)state.range(0));
    double angle = 0;
    for (auto _ : state) {
        angle += 12;
        SDL_Surface *turned = rotateSmooth(sprite, angle, 0.7);
        benchmark::DoNotOptimize(turned->pixels);
        SDL_FreeSurface(turned);
    }
    setRotationLoop(RotationLoop::Vectorised);
    SDL_FreeSurface(sprite);
}
BENCHMARK(BM_RotateSprite)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
