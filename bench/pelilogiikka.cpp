// One game frame's logic (steps 1-25 without the drawing and the flip) at
// the worst load the tables allow: 256 live enemies in a crowd, 12 critical
// bullets going through it with homing, and full splatter, emitter and
// particle tables that all end and paint into the playfield in this frame.
// The world is put back before every frame, so every frame is the same one.
#include "game_harness.h"

#include "game.h"
#include "shell.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void rakennaraskasmaailma(GameHarness &h)
{
    MapText m;
    m.time = "0";
    m.lives = "100";
    m.homing = "5";
    m.damage = "2";
    m.level = "0";
    m.spawners[0].rate = "0.01"; // releases every frame into a full table
    m.spawners[0].minrate = "0.01";
    h.writeMap("Heavy", m.str());
    if (!h.start("Heavy", 11)) {
        abort();
    }
    h.mouse(400, 200, true);
    h.frames(2);

    srand(5);
    const short tyypit[4] = {0, 1, 2, 6};
    for (int i = 0; i < vihumax; i++) {
        Vihu &v = vihu[i];
        memset(&v, 0, sizeof v);
        v.tila = 1;
        v.type = tyypit[i % 4];
        v.size = (float)(1 + i % 5);
        v.x = 250 + rand() % 300;
        v.y = 100 + rand() % 300;
        v.speed = v.ynopeus = 0.5f;
        v.value = 1;
        v.maxhealth = v.health = (i % 3 == 0) ? 1 : 30000;
        v.kuva = (short)(i % 10);
    }
    for (int i = 0; i < ammusmax; i++) {
        Ammus &a = ammus[i];
        memset(&a, 0, sizeof a);
        a.tila = 1;
        a.crit = true;
        a.x = 260 + 25 * i;
        a.y = 420;
        a.kulma = 1.2f + 0.06f * i;
        a.efektilaskuri = 10;
    }
    for (int i = 0; i < vihusplattermax; i++) {
        vihusplatter[i] = {1, 0, (short)(i % 7 == 6 ? 6 : i % 6), 1.0f, (float)(1 + i % 5), 300.0f + i, 200.0f + i, (float)(i * 5 % 360)};
    }
    for (int i = 0; i < vihusplatteremittermax; i++) {
        vihusplatteremitter[i] = {1, 0, (short)(i % 2 ? 4 : 5), 0.4f, 4.0f, 300.0f + 20 * i, 300.0f, (float)(i % 10)};
    }
    for (int i = 0; i < partikkelimax; i++) {
        partikkeli[i] = {1, 3, 0.1f, 0.95f, 200.0f + 3 * i, 300.0f, (float)(i * 3 % 360)};
    }
    for (int i = 0; i < explisaysmax; i++) {
        explisays[i] = {1, 100, 155, 125, -1};
    }
}

GameHarness &harness()
{
    static std::unique_ptr<GameHarness> h;
    if (!h) {
        h.reset(new GameHarness(true, false));
    }
    return *h;
}

// One step of the frame alone on the same world, to see where a frame goes.
void ajaaskel(benchmark::State &state, void (*askel)())
{
    GameHarness &h = harness();
    rakennaraskasmaailma(h);
    WorldSnapshot maailma;
    for (auto _ : state) {
        state.PauseTiming();
        maailma.restore();
        h.fake.sounds.clear();
        state.ResumeTiming();
        askel();
    }
}

// The same frame with the playfield picture taken away: the rules alone,
// without the blits that paint bodies, splatters and trails into it.
void BM_PelinLogiikkaIlmanMaalausta(benchmark::State &state)
{
    GameHarness &h = harness();
    rakennaraskasmaailma(h);
    WorldSnapshot maailma;
    SDL_Surface *kuva = tausta;
    for (auto _ : state) {
        state.PauseTiming();
        maailma.restore();
        h.fake.sounds.clear();
        h.fake.delays.clear();
        tausta = nullptr;
        state.ResumeTiming();
        pelinframe();
        benchmark::DoNotOptimize(vihu);
    }
    tausta = kuva;
}

void BM_PelinLogiikkaRaskaimmillaan(benchmark::State &state)
{
    GameHarness &hh = harness();
    GameHarness *h = &hh;
    rakennaraskasmaailma(hh);
    WorldSnapshot maailma;
    int tapot = 0;

    for (auto _ : state) {
        state.PauseTiming();
        maailma.restore();
        h->fake.sounds.clear();
        h->fake.delays.clear();
        state.ResumeTiming();
        pelinframe();
        benchmark::DoNotOptimize(vihu);
        state.PauseTiming();
        tapot = 0;
        for (const Vihu &v : vihu) {
            tapot += v.tila == 2;
        }
        state.ResumeTiming();
    }
    state.counters["tapot"] = tapot;
    int elossa = 0;
    for (const Vihu &v : vihu) {
        elossa += v.tila == 1;
    }
    state.counters["elossa"] = elossa;
}

} // namespace

BENCHMARK(BM_PelinLogiikkaRaskaimmillaan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PelinLogiikkaIlmanMaalausta)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ajaaskel, tungos, tungos)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ajaaskel, ammuksetvihuja, ammuksetvihuja)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ajaaskel, liikutavihut, liikutavihut)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ajaaskel, liikutasplatterit, liikutasplatterit)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ajaaskel, liikutapartikkelit, liikutapartikkelit)->Unit(benchmark::kMicrosecond);
