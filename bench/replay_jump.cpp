// The viewer's jumps in a 30-minute run: ahead 10 s, back 10 s and to the
// middle from near the end, with the games kept on the way there as
// watching keeps them, and the first jump into frames never played (from
// the start to 29:00), which is what replaying from the start would cost.
// The run is recorded here: the first survival map with lives enough for
// half an hour and without the enemies that lose it at once, a player who aims at the lowest enemy with the button held
// and buys in the shop, every image loaded so kills paint the field.
#include "game_harness.h"

#include "assets.h"
#include "game.h"
#include "replay.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{

const int runFrames = 30 * 60 * 40;
const int nearEnd = 29 * 60 * 40;

// Aims at the lowest live enemy with the button held; in the shop it lets
// the button go over a buy button, one after another, every 62 frames.
struct Aimer {
    int lastFrameNumber = -1000, gameFrames = 0, overlayFrames = 0;
    void operator()(int, InputFrame &in)
    {
        const Match &m = currentMatch();
        in.keys.clear();
        if (m.game.frameNumber != lastFrameNumber) {
            lastFrameNumber = m.game.frameNumber;
            overlayFrames = 0;
            in.left = true;
            in.x = 400;
            in.y = 100;
            if (const Enemy *v = lowestLiveEnemy(m)) {
                in.x = std::min(std::max((int)v->x, 0), replayPointerWidth);
                in.y = std::min(std::max((int)v->y + 10, 0), replayPointerHeight);
            }
            in.quitRequests = ++gameFrames == runFrames ? 1 : 0;
        } else {
            // The buy buttons in turn, 62 frames each: a skill that cannot rise any more takes no click.
            int tried = overlayFrames / 62 % 4;
            overlayFrames++;
            in.x = 490;
            in.y = 150 + 100 * tried;
            in.left = overlayFrames % 62 >= 58;
            in.quitRequests = 0;
        }
    }
};

// The first survival map, its lives raised so the run lasts 30 minutes.
std::string longSurvival()
{
    std::ifstream in(gameDir() + "/maps/Survival/Survival1.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::string map = text.str();
    size_t at = map.find("lives\t\t4\n");
    if (at == std::string::npos) {
        abort();
    }
    map.replace(at, 9, "lives\t\t100000\n");
    // Its black orbs, through the ground, would end it at once: they go (the last block).
    size_t orbs = map.find("\nBlack orbs\n"), end = map.rfind("end\n");
    if (orbs == std::string::npos || end == std::string::npos || end < orbs) {
        abort();
    }
    map.erase(orbs, end - orbs);
    return map;
}

struct Run {
    GameHarness h{true, false, true};
    Replay replay;
    ReplayPlayback playback;
    GameOptions options;

    Run()
    {
        h.writeMap("Long", longSurvival());
        h.fake.defaultAnswer = true; // "Really quit?" at 30:00
        h.options.recordReplay = true;
        h.options.replayFile = h.sandbox.path() + "/long.replay";
        h.script(Aimer());
        h.play("Long", 1);
        h.options.recordReplay = false;
        program.quitRequested = false;
        std::string reason;
        if (readReplayFile(h.options.replayFile.c_str(), &replay, &reason) != ReplayError::None ||
            replay.result.frames != runFrames) {
            fprintf(stderr, "the 30-minute run was not recorded: %s, %d frames\n", reason.c_str(),
                    replay.result.frames);
            abort();
        }
        h.script([](int, InputFrame &in) {
            in.left = false;
            in.keys.clear();
            in.quitRequests = 0;
        });
        playback.replay = &replay;
        playback.watching = true;
        options = h.options;
        options.playback = &playback;
        setCurrentMap("Long");
    }
};

Run &theRun()
{
    static Run *run = new Run; // one recording for every benchmark
    return *run;
}

// A watched replay of the run, the tape in place.
struct Watched {
    ReplayPlayer player;
    PlayedReplay game;
    explicit Watched(Run &run) : player(run.replay, true), game(currentMatch(), player, run.options, true)
    {
        setFrameTape(&player);
        if (!game.start()) {
            abort();
        }
    }
    ~Watched()
    {
        setFrameTape(nullptr);
        program.quitRequested = false;
    }
};

void reportKept(benchmark::State &state, const Watched &w)
{
    state.counters["kept"] = w.game.keptCount();
    state.counters["spacing_s"] = w.game.keptSpacing() / 40.0;
    SDL_Surface *field = gameImages.playfieldImage;
    double fieldBytes = field ? (double)field->w * field->h * field->format->BytesPerPixel : 0;
    state.counters["kept_MB"] = w.game.keptCount() * (sizeof(Match) + fieldBytes) / 1e6;
}

// Jumps from near the end (29:03 and then every 100 s before it, so no
// jump finds the games a jump before it kept): the viewer stands there as
// if it had watched its way there, with the last games kept behind it.
// `offset` frames from there, or to the middle (18:00 and on by 25 s a
// jump, a point of the line between two far kept games).
void jumpFromNearEnd(benchmark::State &state, int offset, bool toMiddle)
{
    Run &run = theRun();
    Watched w(run);
    w.game.jumpTo(nearEnd); // the way there, as watching it would go
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        int from = nearEnd + 123 - n * 4000;
        int to = toMiddle ? runFrames / 2 + n * 1000 + 123 : from + offset;
        n++;
        w.game.jumpTo(from);
        state.ResumeTiming();
        w.game.jumpTo(to);
        benchmark::DoNotOptimize(matchChecksum(currentMatch()));
    }
    if (w.player.outOfSyncFrame() >= 0) {
        state.SkipWithError("a jump went out of sync");
    }
    reportKept(state, w);
}

void BM_JumpAhead10s(benchmark::State &state)
{
    jumpFromNearEnd(state, viewerJumpFrames, false);
}
BENCHMARK(BM_JumpAhead10s)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_JumpBack10s(benchmark::State &state)
{
    jumpFromNearEnd(state, -viewerJumpFrames, false);
}
BENCHMARK(BM_JumpBack10s)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_JumpToTheMiddle(benchmark::State &state)
{
    jumpFromNearEnd(state, 0, true);
}
BENCHMARK(BM_JumpToTheMiddle)->Unit(benchmark::kMillisecond)->Iterations(5);

// The first jump to 29:00: every frame from the start played unseen.
void BM_JumpFirstFromTheStart(benchmark::State &state)
{
    Run &run = theRun();
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<Watched>(run);
        state.ResumeTiming();
        w->game.jumpTo(nearEnd);
        state.PauseTiming();
        if (w->player.outOfSyncFrame() >= 0) {
            state.SkipWithError("a jump went out of sync");
        }
        reportKept(state, *w);
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_JumpFirstFromTheStart)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
