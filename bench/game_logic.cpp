// One game frame's logic (steps 1-25 without the drawing and the flip) at
// the worst load the tables allow: 256 live enemies in a crowd, 12 critical
// bullets going through it with homing, and full splatter, emitter and
// particle tables that all end and paint into the playfield in this frame.
// The world is put back before every frame, so every frame is the same one.
#include "game_harness.h"

#include "game.h"
#include "app.h"
#include "assets.h"
#include "core.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{

void buildHeaviestWorld(GameHarness &h)
{
    MapText m;
    m.time = "0";
    m.lives = "100";
    m.homing = "5";
    m.damage = "2";
    m.level = "0";
    m.spawners[0].rate = "0.01"; // releases every frame into a full table
    m.spawners[0].minRate = "0.01";
    h.writeMap("Heavy", m.str());
    if (!h.start("Heavy", 11)) {
        abort();
    }
    h.mouse(400, 200, true);
    h.frames(2);

    currentMatch().random.seed(5);
    const EnemyType types[4] = {EnemyType::Basic, EnemyType::Light, EnemyType::Heavy, EnemyType::Wanderer};
    for (int i = 0; i < maxEnemies; i++) {
        Enemy &v = currentMatch().world.enemies[i];
        memset(&v, 0, sizeof v);
        v.state = SlotState::Live;
        v.type = types[i % 4];
        v.size = (float)(1 + i % 5);
        v.x = 250 + currentMatch().random.next() % 300;
        v.y = 100 + currentMatch().random.next() % 300;
        v.speed = v.velocityY = 0.5f;
        v.value = 1;
        v.maxHealth = v.health = (i % 3 == 0) ? 1 : 30000;
        v.variant = (short)(i % 10);
    }
    for (int i = 0; i < maxBullets; i++) {
        Bullet &a = currentMatch().world.bullets[i];
        memset(&a, 0, sizeof a);
        a.state = SlotState::Live;
        a.crit = true;
        a.x = 260 + 25 * i;
        a.y = 420;
        a.angle = 1.2f + 0.06f * i;
        a.markerTimer = 10;
    }
    for (int i = 0; i < maxSplatters; i++) {
        currentMatch().world.splatters[i] = {SlotState::Live,
                                             0,
                                             (EnemyType)(i % 7 == 6 ? 6 : i % 6),
                                             1.0f,
                                             (float)(1 + i % 5),
                                             300.0f + i,
                                             200.0f + i,
                                             (float)(i * 5 % 360)};
    }
    for (int i = 0; i < maxEmitters; i++) {
        currentMatch().world.emitters[i] = {
            SlotState::Live, 0, (i % 2 ? EnemyType::Fatal : EnemyType::Fast), 0.4f, 4.0f, 300.0f + 20 * i, 300.0f,
            (float)(i % 10)};
    }
    for (int i = 0; i < maxParticles; i++) {
        currentMatch().world.particles[i] = {SlotState::Live, ParticleKind::CritTrail, 0.1f, 0.95f, 200.0f + 3 * i,
                                             300.0f,          (float)(i * 3 % 360)};
    }
    for (int i = 0; i < maxExpPopups; i++) {
        currentMatch().world.expPopups[i] = {SlotState::Live, 100, 155, 125, -1};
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
void runStep(benchmark::State &state, void (*step)(Match &))
{
    GameHarness &h = harness();
    buildHeaviestWorld(h);
    WorldSnapshot snapshot;
    for (auto _ : state) {
        state.PauseTiming();
        snapshot.restore();
        h.fake.sounds.clear();
        state.ResumeTiming();
        step(currentMatch());
    }
}

// The same frame with the playfield picture taken away: the rules alone,
// without the blits that paint bodies, splatters and trails into it.
void BM_GameLogicWithoutPainting(benchmark::State &state)
{
    Match &m = currentMatch();
    GameHarness &h = harness();
    buildHeaviestWorld(h);
    WorldSnapshot snapshot;
    SDL_Surface *image = gameImages.playfieldImage;
    for (auto _ : state) {
        state.PauseTiming();
        snapshot.restore();
        h.fake.sounds.clear();
        h.fake.delays.clear();
        gameImages.playfieldImage = nullptr;
        state.ResumeTiming();
        runGameFrame(currentMatch(), h.options);
        benchmark::DoNotOptimize(m.world.enemies);
    }
    gameImages.playfieldImage = image;
}

void BM_GameLogicHeaviest(benchmark::State &state)
{
    Match &m = currentMatch();
    GameHarness &hh = harness();
    GameHarness *h = &hh;
    buildHeaviestWorld(hh);
    WorldSnapshot snapshot;
    int killCount = 0;

    for (auto _ : state) {
        state.PauseTiming();
        snapshot.restore();
        h->fake.sounds.clear();
        h->fake.delays.clear();
        state.ResumeTiming();
        runGameFrame(currentMatch(), h->options);
        benchmark::DoNotOptimize(m.world.enemies);
        state.PauseTiming();
        killCount = 0;
        for (const Enemy &v : m.world.enemies) {
            killCount += v.state == SlotState::Spent;
        }
        state.ResumeTiming();
    }
    state.counters["killCount"] = killCount;
    int alive = 0;
    for (const Enemy &v : m.world.enemies) {
        alive += v.state == SlotState::Live;
    }
    state.counters["alive"] = alive;
}

} // namespace

BENCHMARK(BM_GameLogicHeaviest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameLogicWithoutPainting)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(runStep, resolveCrowding, resolveCrowding)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(runStep, checkBulletHits, checkBulletHits)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(runStep, moveEnemies, moveEnemies)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(runStep, moveSplatters, moveSplatters)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(runStep, moveParticles, moveParticles)->Unit(benchmark::kMicrosecond);
