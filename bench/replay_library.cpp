// The replays list opening with 1,000 runs in the folders: what the screen
// reads before its first picture (every directory entry, the first page's
// eight runs read and checked), against summing up every run at once. Each
// run is a ten-minute game's worth of frames, the pointer never still.
#include "harness.h"

#include "game.h"
#include "records.h"
#include "replay.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <cstdio>
#include <memory>
#include <string>

namespace
{

const int runCount = 1000;

std::string tenMinuteRun(int n)
{
    Replay r;
    snprintf(r.header.map, sizeof r.header.map, "%s", n % 3 ? "Survival1" : "Stage4");
    r.header.date = 1765900000 + 60 * n;
    FramePacker packer;
    FrameInput f;
    for (int frame = 0; frame < 40 * 600; frame++) {
        f.mouseX = 400 + (frame * 7 + n) % 300 - 150;
        f.mouseY = 300 + (frame * 3) % 200 - 100;
        f.leftButton = frame / 90 % 3 != 0;
        packer.add(f);
    }
    packer.finish();
    r.frames = packer.bytes();
    r.frameCount = packer.count();
    for (int c = 40; c <= 40 * 600; c += 40) {
        r.checkpoints.push_back({c, (uint32_t)(c * 2654435761u)});
    }
    r.result.outcome = ReplayOutcome::Lost;
    r.result.score = 1000 * n;
    r.result.frames = 40 * 600;
    return encodeReplay(r);
}

// One folder of 1,000 runs for every benchmark of the program.
struct Folder {
    GameSandbox sandbox{false};
    FakePlatformScope scope;
    Folder()
    {
        mkdir((sandbox.path() + "/replays").c_str(), 0755);
        mkdir((sandbox.path() + "/replays/kept").c_str(), 0755);
        for (int n = 0; n < runCount; n++) {
            char name[64];
            snprintf(name, sizeof name, "replays/%s%04d.replay", n % 10 ? "" : "kept/", n);
            sandbox.writeFile(name, tenMinuteRun(n));
            struct timeval times[2] = {{1765900000 + n, 0}, {1765900000 + n, 0}};
            utimes((sandbox.path() + "/" + name).c_str(), times);
        }
    }
};
Folder &folder()
{
    static std::unique_ptr<Folder> f(new Folder);
    return *f;
}

// What the screen does before it draws: the list, then the first page.
void BM_OpenTheListWith1000Runs(benchmark::State &state)
{
    folder();
    for (auto _ : state) {
        std::vector<RunFile> runs = listRuns();
        for (int row = 0; row < 8; row++) {
            RunSummary s = summarizeRun(runs[(size_t)row]);
            benchmark::DoNotOptimize(s.score);
        }
        if (runs.size() != (size_t)runCount) {
            state.SkipWithError("runs missing");
        }
    }
}
BENCHMARK(BM_OpenTheListWith1000Runs)->Unit(benchmark::kMillisecond);

// The same with every run read at once: why the rows are read a page at a time.
void BM_SumUpAll1000Runs(benchmark::State &state)
{
    folder();
    for (auto _ : state) {
        for (const RunFile &run : listRuns()) {
            RunSummary s = summarizeRun(run);
            benchmark::DoNotOptimize(s.score);
        }
    }
}
BENCHMARK(BM_SumUpAll1000Runs)->Unit(benchmark::kMillisecond);

} // namespace
