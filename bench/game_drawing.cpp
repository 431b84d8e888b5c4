// One game frame with its drawing, onto the 800 x 600 display surface:
// at the fullest the world tables can be, in a typical moment of play and
// in the thick of the busiest stage. Besides the whole frame: the rules
// alone, the step's picture, and a picture between two steps (half a step
// past it, the pointer moved since), drawn whole or over the kept panels.
// The world is put back before every timed frame so each one does the same
// work. Run from the build folder after the assets are built;
// bench/smooth_cost.sh turns the figures into CPU per second of play.
#include "game_harness.h"
#include "harness.h"
#include "world_builder.h"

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

// Holds fire at the lowest live enemy, or at the middle of the field.
void shootTheLowest(int, InputFrame &in)
{
    const Enemy *e = lowestLiveEnemy(currentMatch());
    in.x = e ? (int)e->x : 400;
    in.y = e ? (int)e->y + 10 : 250;
    in.left = e && e->y > 20;
}

// A map played by a player who shoots the lowest enemy, to the moment the
// most enemies live at once in its first 200 seconds: Stage10 has the most
// of the stages, Survival2 the most of all the maps.
void busiestMoment(GameHarness &h, const char *map)
{
    h.options.drawn = false; // the rules alone find the moment sooner
    h.start(map, 5);
    h.script(shootTheLowest);
    int most = -1, frame = 0;
    for (int f = 0; f < 8000 && !currentMatch().game.leaveGame; f++) {
        h.frames(1);
        int alive = countLive(currentMatch().world.enemies);
        if (alive > most) {
            most = alive;
            frame = f;
        }
    }
    h.start(map, 5);
    h.script(shootTheLowest);
    h.frames(frame + 1);
    h.script(nullptr);
}

enum class Timed { Frame, Rules, StepPicture, PictureBetween, PictureBetweenKept, PictureBetweenOverKept };

void runFrames(benchmark::State &state, void (*setUpWorld)(), Timed timed, const char *map = nullptr)
{
    const bool drawOnly = timed == Timed::StepPicture;
    GameHarness h(true, true);
    settings.showParticles = 1;
    settings.sightSetting = 0;
    settings.showFpsEverywhere = 1;
    settings.mapDebug = 0;
    if (setUpWorld) {
        MapText mapText;
        mapText.spawners[0].start = "100000"; // the map releases nothing of its own
        h.writeMap("Bench", mapText.str());
        if (!h.start("Bench", 5)) {
            state.SkipWithError("the bench map did not load");
            return;
        }
        h.mouse(330, 260, false);
        h.frames(1);
        setUpWorld();
    } else {
        busiestMoment(h, map);
    }
    h.mouse(330, 260, false);
    h.options.drawn = timed == Timed::Frame;
    state.counters["alive"] = countLive(currentMatch().world.enemies);
    KeptPanels kept;
    KeptPicture keptPicture;
    {
        GameView view = playerView(330, 260);
        drawGame(currentMatch(), view, program.display, &kept);               // the step's picture keeps the panels
        drawGameOverKept(currentMatch(), view, program.display, keptPicture); // and the whole
    }
    WorldSnapshot start;
    for (auto _ : state) {
        state.PauseTiming();
        start.restore();
        state.ResumeTiming();
        if (drawOnly) {
            GameView view = playerView(330, 260);
            drawGame(currentMatch(), view, program.display, nullptr);
            drawGameFades(currentMatch(), view, program.display);
        } else if (timed == Timed::PictureBetween || timed == Timed::PictureBetweenKept) {
            GameView view = playerView(347, 251);
            view.ahead = 0.5f;
            drawGame(currentMatch(), view, program.display, timed == Timed::PictureBetweenKept ? &kept : nullptr);
            drawGameFades(currentMatch(), view, program.display);
        } else if (timed == Timed::PictureBetweenOverKept) {
            // The pointer where the step left it: a moving pointer redraws its lines' boxes.
            GameView view = playerView(330, 260);
            view.ahead = 0.5f;
            drawGameOverKept(currentMatch(), view, program.display, keptPicture);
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
    runFrames(state, fillToCapacity, Timed::Frame);
}
void BM_GameFrameTypical(benchmark::State &state)
{
    runFrames(state, typicalMoment, Timed::Frame);
}
void BM_DrawFull(benchmark::State &state)
{
    runFrames(state, fillToCapacity, Timed::StepPicture);
}
void BM_DrawTypical(benchmark::State &state)
{
    runFrames(state, typicalMoment, Timed::StepPicture);
}

// The world of each moment: the fullest tables, a typical moment, and the
// thick of the busiest stage and of the busiest map (played to it).
void (*const moments[4])() = {fillToCapacity, typicalMoment, nullptr, nullptr};
const char *const momentMaps[4] = {nullptr, nullptr, "Stage10", "Survival2"};
void timeMoment(benchmark::State &state, Timed timed)
{
    int k = (int)state.range(0);
    runFrames(state, moments[k], timed, momentMaps[k]);
}
void BM_Rules(benchmark::State &state)
{
    timeMoment(state, Timed::Rules);
}
void BM_StepPicture(benchmark::State &state)
{
    timeMoment(state, Timed::StepPicture);
}
void BM_PictureBetween(benchmark::State &state)
{
    timeMoment(state, Timed::PictureBetween);
}
void BM_PictureBetweenKept(benchmark::State &state)
{
    timeMoment(state, Timed::PictureBetweenKept);
}
void BM_PictureBetweenOverKept(benchmark::State &state)
{
    timeMoment(state, Timed::PictureBetweenOverKept);
}

} // namespace

BENCHMARK(BM_GameFrameFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrameTypical)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawTypical)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Flip)->Unit(benchmark::kMillisecond);
// 0 the fullest tables, 1 a typical moment, 2 the busiest stage, 3 the busiest map.
BENCHMARK(BM_Rules)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepPicture)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PictureBetween)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PictureBetweenKept)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PictureBetweenOverKept)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
