// One game frame with its drawing, onto the 800 x 600 display surface:
// at the fullest the world tables can be, and in a typical moment of play.
// The world is put back before every timed frame so each one does the same
// work. Run from the build folder after the assets are built.
#include "game_harness.h"
#include "harness.h"

#include "draw.h"
#include "game.h"
#include "settings.h"
#include "app.h"
#include "assets.h"
#include "core.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

namespace
{

// Enemies spread over the field in rows, every type and size in turn.
void fillEnemies(int count)
{
    Match &m = currentMatch();
    const float sizesByType[8] = {1, 2, 3, 4, 7, 4, 5, 9}; // by type: 4, 5 and 7 have fixed sizes
    for (int n = 0; n < count; n++) {
        Enemy &v = m.world.enemies[n];
        short kind = (short)(n % 8);
        snprintf(v.name, sizeof v.name, "Bench %d", n);
        v.state = SlotState::Live;
        v.type = (EnemyType)kind;
        v.value = 1;
        v.speed = 0.3f;
        v.velocityX = 0;
        v.velocityY = 0.3f + 0.1f * (float)(n % 40);
        v.size = kind == 4 || kind == 5 || kind == 7 ? sizesByType[kind] : (float)(1 + n % 5);
        v.x = 180 + (float)((n * 37) % 440);
        v.y = 40 + (float)((n * 53) % 380);
        v.variant = (short)(n % 10);
        v.maxHealth = v.health = 30000; // nobody dies: every frame does the same work
        v.passedGround = false;
    }
}

void fillBullets(int count)
{
    Match &m = currentMatch();
    for (int n = 0; n < count; n++) {
        Bullet &a = m.world.bullets[n];
        a.state = SlotState::Live;
        a.angle = 0.6f + 0.17f * (float)n;
        a.x = 400 + 60 * cosf(a.angle) * (float)(1 + n % 4);
        a.y = 550 - 60 * sinf(a.angle) * (float)(1 + n % 4);
        a.targetX = 400 + 400 * cosf(a.angle);
        a.targetY = 550 - 400 * sinf(a.angle);
        a.markerTimer = (short)(15 - n);
        a.crit = n % 3 == 0;
        a.hits = 0;
    }
}

void fillEffects(int count, int emitterCount, int particleCount)
{
    Match &m = currentMatch();
    for (int n = 0; n < count; n++) {
        Splatter &s = m.world.splatters[n];
        s.state = SlotState::Live;
        s.lifeFrames = (short)(1 + n % 24);
        s.type = (EnemyType)(n % 7);
        s.speed = 2;
        s.size = (float)(1 + n % 5);
        s.x = 170 + (float)((n * 29) % 460);
        s.y = 30 + (float)((n * 31) % 450);
        s.direction = (float)((n * 47) % 360);
    }
    for (int n = 0; n < emitterCount; n++) {
        Splatter &e = m.world.emitters[n];
        e.state = SlotState::Live;
        e.lifeFrames = 40;
        e.type = (EnemyType)(4 + n % 2);
        e.speed = 1;
        e.size = 4;
        e.x = 200 + 50 * (float)n;
        e.y = 200;
        e.direction = (float)(n % 10);
    }
    for (int n = 0; n < particleCount; n++) {
        Particle &p = m.world.particles[n];
        p.state = SlotState::Live;
        p.kind = (ParticleKind)(1 + n % 3);
        p.speed = 0.2f + 0.05f * (float)(n % 20);
        p.damping = 0.94f;
        p.x = 160 + (float)((n * 13) % 480);
        p.y = 20 + (float)((n * 17) % 500);
        p.direction = (float)(n % 360);
    }
}

void showAllExpPopups()
{
    Match &m = currentMatch();
    const int slots[10] = {0, 1, 2, 3, 4, 20, 21, 22, 23, 24};
    for (int n = 0; n < 10; n++) {
        ExpPopup &e = m.world.expPopups[slots[n]];
        e.state = SlotState::Live;
        e.amount = (short)(slots[n] >= 20 ? -1 : 35 + 20 * n);
        e.x = 155;
        e.y = (float)(slots[n] >= 20 ? 75 + 100 * (slots[n] - 20) : 125 + 100 * slots[n]);
        e.speed = -100; // stands still
    }
}

// The fullest world: every table to its last slot, the muzzle flash, the
// sight, a level text, the opening message and the closing text.
void fillToCapacity()
{
    Match &m = currentMatch();
    fillEnemies(maxEnemies);
    fillBullets(maxBullets);
    fillEffects(maxSplatters, maxEmitters, maxParticles);
    showAllExpPopups();
    m.game.frameNumber = 150;
    m.game.levelText = 5;
    m.game.levelTextCounter = 100;
    m.cannon.muzzleFlashTimer = 6;
    m.cannon.reloadFrames = 1000; // the cannon does not fire in the timed frames
}

// An ordinary moment: a handful of enemies, a few bullets and sparks.
void typicalMoment()
{
    Match &m = currentMatch();
    fillEnemies(8);
    fillBullets(3);
    fillEffects(6, 1, 25);
    m.world.expPopups[0] = {SlotState::Live, 70, 155, 125, -3};
    m.game.frameNumber = 900;
    m.cannon.reloadFrames = 1000;
}

void runFrames(benchmark::State &state, void (*setUpWorld)(), bool drawOnly)
{
    GameHarness h(true, true);
    MapText mapText;
    mapText.spawners[0].start = "100000"; // the map releases nothing of its own
    h.writeMap("Bench", mapText.str());
    if (!h.start("Bench", 5)) {
        state.SkipWithError("the bench map did not load");
        return;
    }
    settings.showParticles = 1;
    settings.sightSetting = 0;
    settings.showFpsEverywhere = 1;
    settings.mapDebug = 0;
    h.mouse(330, 260, false);
    h.frames(1);
    setUpWorld();
    h.mouse(330, 260, false);
    WorldSnapshot start;
    for (auto _ : state) {
        state.PauseTiming();
        start.restore();
        state.ResumeTiming();
        if (drawOnly) {
            GameView view = playerView(330, 260);
            drawGame(currentMatch(), view, program.display);
            drawGameFades(currentMatch(), view, program.display);
        } else {
            runGameFrame(currentMatch(), h.options);
        }
    }
}

// Showing the finished picture: nothing to speak of on classic SDL 1.2's
// dummy driver; sdl12-compat hands it to an SDL 2 renderer.
void BM_Flip(benchmark::State &state)
{
    startHeadlessSdl();
    for (auto _ : state) {
        SDL_Flip(program.display);
    }
}

void BM_GameFrameFull(benchmark::State &state)
{
    runFrames(state, fillToCapacity, false);
}
void BM_GameFrameTypical(benchmark::State &state)
{
    runFrames(state, typicalMoment, false);
}
void BM_DrawFull(benchmark::State &state)
{
    runFrames(state, fillToCapacity, true);
}
void BM_DrawTypical(benchmark::State &state)
{
    runFrames(state, typicalMoment, true);
}

} // namespace

BENCHMARK(BM_GameFrameFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrameTypical)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawTypical)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Flip)->Unit(benchmark::kMillisecond);
