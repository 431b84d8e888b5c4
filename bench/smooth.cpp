// Smooth motion measured against the classic 40 pictures a second, on a
// display of the bench's own at 60, 120, 144 and 240 Hz over the real
// platform (its clock, its drawing; the bench's refresh rate and mouse):
//   pictures shown a second while a busy replay is watched at speed 1;
//   judder: how far a falling enemy and a flying bullet, found in the shown
//   pictures' pixels, stray from their steady motion at each refresh;
//   pointer latency: from a mouse move to the first shown picture with the
//   pointer there, in a game and in the main menu;
//   process CPU time per second on the busiest replay, on a stress map that
//   keeps the tables full, and in the menu.
//   SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./bench/bench_smooth TABLE [REPLAY ...]
// With SDL_VIDEODRIVER=x11 the pictures go to the real window and the
// display's own rate is used: one classic row and one smooth row. The
// replays should be of stages; the busiest stretch of the busiest is played.
// Run from the build folder.
#include "game_harness.h"
#include "harness.h"
#include "world_builder.h"

#include "app.h"
#include "assets.h"
#include "core.h"
#include "draw.h"
#include "game.h"
#include "modes.h"
#include "screens.h"
#include "settings.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

double wallMs()
{
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double cpuMs()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

// The real platform with the bench's display rate, mouse and keys. In fast
// mode it keeps a clock of its own that jumps over every wait and counts as
// a 40 Hz display, to get through the start of a scene at once.
class BenchPlatform : public Platform
{
public:
    Platform &real = realPlatform();
    int hz = 0; // 0: the real platform's rate
    std::function<void(double at, int *x, int *y)> pointer;
    bool button = false;
    std::vector<SDLKey> keys;
    int quitRequests = 0;
    std::function<void()> onSample;
    std::function<void()> onShown; // after each picture shown, the display as shown
    int boxes = 0;
    // Pictures shown: every flip, and every run of rectangles shown together.
    unsigned pictures = 0;

    void setFast(bool fast)
    {
        if (fast && !fast_) {
            fakeNow_ = SDL_GetTicks() - offset_;
        } else if (!fast && fast_) {
            offset_ = SDL_GetTicks() - fakeNow_;
        }
        fast_ = fast;
    }
    bool fast() const { return fast_; }

    Uint32 ticks() override
    {
        rectsOpen_ = false;
        return fast_ ? fakeNow_ : SDL_GetTicks() - offset_;
    }
    void delay(Uint32 ms) override
    {
        rectsOpen_ = false;
        if (fast_) {
            fakeNow_ += ms;
        } else {
            SDL_Delay(ms);
        }
    }
    void sampleInput(int *x, int *y, bool *leftButton, Uint8 **keyState) override
    {
        rectsOpen_ = false;
        real.sampleInput(x, y, leftButton, keyState); // the real events pumped
        if (onSample) {
            onSample();
        }
        newestPointer(x, y);
        *leftButton = button;
        memset(keyState_, 0, sizeof keyState_);
        for (SDLKey k : keys) {
            keyState_[k] = 1;
        }
        *keyState = keyState_;
    }
    Uint8 appState() override { return SDL_APPACTIVE | SDL_APPMOUSEFOCUS | SDL_APPINPUTFOCUS; }
    int takeQuitRequests() override
    {
        real.takeQuitRequests();
        int n = quitRequests;
        quitRequests = 0;
        return n;
    }
    void forgetPresses() override { real.forgetPresses(); }
    // The only box is the quit question the bench asks for to leave a screen.
    bool messageBox(const char *, const char *, bool) override
    {
        boxes++;
        return true;
    }
    std::vector<std::string> listDirectory(const char *path, bool *opened) override
    {
        return real.listDirectory(path, opened);
    }
    int openAudio(int frequency, Uint16 format, int channels, int chunkSize) override
    {
        return real.openAudio(frequency, format, channels, chunkSize);
    }
    int querySpec(int *frequency, Uint16 *format, int *channels) override
    {
        return real.querySpec(frequency, format, channels);
    }
    int allocateChannels(int count) override { return real.allocateChannels(count); }
    void closeAudio() override {}
    std::string audioDriverProblem() override { return real.audioDriverProblem(); }
    int playChannel(Mix_Chunk *chunk) override { return real.playChannel(chunk); }
    int playMusic(Mix_Music *music, int loops) override { return real.playMusic(music, loops); }
    int playChannelLooped(int channel, Mix_Chunk *chunk, int loops) override
    {
        return real.playChannelLooped(channel, chunk, loops);
    }
    void haltChannel(int channel) override { real.haltChannel(channel); }
    bool musicPlaying() override { return real.musicPlaying(); }
    void haltMusic() override { real.haltMusic(); }
    void fadeOutMusic(int ms) override { real.fadeOutMusic(ms); }
    void setMusicVolume(int volume) override { real.setMusicVolume(volume); }
    void setSoundVolume(int volume) override { real.setSoundVolume(volume); }
    SDL_Surface *setVideoMode(bool fullScreen) override { return real.setVideoMode(fullScreen); }
    bool setWindowIcon(const char *bmpPath) override { return real.setWindowIcon(bmpPath); }
    void setCaption(const char *title) override { real.setCaption(title); }
    void flip(SDL_Surface *display) override
    {
        real.flip(display);
        pictures++;
        rectsOpen_ = false;
        if (onShown) {
            onShown();
        }
    }
    void showRect(SDL_Surface *display, Sint32 x, Sint32 y, Uint32 w, Uint32 h) override
    {
        real.showRect(display, x, y, w, h);
        pictures += !rectsOpen_;
        rectsOpen_ = true;
        if (onShown) {
            onShown();
        }
    }
    void closeSdl() override {}
    void closeSdlAtExit() override {}
    int refreshRate() override { return fast_ ? 40 : hz ? hz : real.refreshRate(); }
    bool showWaitsForRefresh() override { return false; } // paced by the clock, as without vertical sync
    void newestPointer(int *x, int *y) override
    {
        if (pointer) {
            pointer(wallMs(), x, y);
        }
    }

private:
    bool fast_ = false, rectsOpen_ = false;
    Uint32 fakeNow_ = 0, offset_ = 0;
    Uint8 keyState_[SDLK_LAST] = {};
};

BenchPlatform bench;

// --------------------------------------------------------------- pixels

Uint32 pixelAt(const SDL_Surface *s, int x, int y)
{
    return ((const Uint32 *)((const Uint8 *)s->pixels + y * s->pitch))[x];
}

bool near(Uint32 a, Uint32 b)
{
    for (int shift = 0; shift < 24; shift += 8) {
        int d = (int)((a >> shift) & 0xFF) - (int)((b >> shift) & 0xFF);
        if (d > 24 || d < -24) {
            return false;
        }
    }
    return true;
}

SDL_Surface *copyOf(SDL_Surface *s)
{
    SDL_Surface *c =
        SDL_CreateRGBSurface(SDL_SWSURFACE, s->w, s->h, 32, s->format->Rmask, s->format->Gmask, s->format->Bmask, 0);
    SDL_BlitSurface(s, nullptr, c, nullptr);
    return c;
}

// Where something stands in a picture: the centre of the pixels inside the
// area that differ from the same picture without it.
struct Place {
    bool found = false;
    double x = 0, y = 0;
    int pixels = 0;
};

Place placeIn(SDL_Surface *picture, SDL_Surface *without, SDL_Rect area)
{
    Place p;
    double sx = 0, sy = 0;
    SDL_LockSurface(picture);
    for (int y = area.y; y < area.y + area.h; y++) {
        for (int x = area.x; x < area.x + area.w; x++) {
            if (!near(pixelAt(picture, x, y), pixelAt(without, x, y))) {
                sx += x;
                sy += y;
                p.pixels++;
            }
        }
    }
    SDL_UnlockSurface(picture);
    if (p.pixels >= 8) {
        p.found = true;
        p.x = sx / p.pixels;
        p.y = sy / p.pixels;
    }
    return p;
}

// Whether the picture shows this pointer image with its top left at (x, y):
// drawing it there once more changes next to nothing.
bool pointerDrawn(SDL_Surface *picture, SDL_Surface *image, int x, int y)
{
    static SDL_Surface *box = nullptr;
    if (!box) {
        box = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 64, 32, picture->format->Rmask, picture->format->Gmask,
                                   picture->format->Bmask, 0);
    }
    int w = std::min(image->w, 64), h = std::min(image->h, 64);
    SDL_Rect from = {(Sint16)x, (Sint16)y, (Uint16)w, (Uint16)h};
    SDL_Rect all = {0, 0, 64, 64};
    SDL_SetClipRect(box, &all);
    SDL_BlitSurface(picture, &from, box, nullptr);
    blitSurface(image, nullptr, box, 0, 0);
    int changed = 0, visible = 0;
    // The image's own pixels: those it changes over a plain magenta box.
    static SDL_Surface *plain = nullptr;
    static SDL_Surface *plainFor = nullptr;
    if (plainFor != image) {
        SDL_FreeSurface(plain);
        plain = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 64, 32, picture->format->Rmask, picture->format->Gmask,
                                     picture->format->Bmask, 0);
        SDL_FillRect(plain, nullptr, SDL_MapRGB(plain->format, 255, 0, 255));
        blitSurface(image, nullptr, plain, 0, 0);
        plainFor = image;
    }
    Uint32 magenta = SDL_MapRGB(plain->format, 255, 0, 255);
    SDL_LockSurface(picture);
    for (int j = 0; j < h; j++) {
        for (int i = 0; i < w; i++) {
            if (pixelAt(plain, i, j) == magenta) {
                continue;
            }
            visible++;
            changed += !near(pixelAt(box, i, j), pixelAt(picture, x + i, y + j));
        }
    }
    SDL_UnlockSurface(picture);
    return visible > 0 && changed * 10 <= visible;
}

// ---------------------------------------------------------- the figures

// A picture as it was shown: when, and what the scene found in it.
struct Shown {
    double at = 0;
    Place places[2];        // the enemy and the bullet
    bool pointerAt[2] = {}; // at the two places the mouse moves between
};

// The largest distance, over every refresh of a display at the given rate,
// between the object in the picture on the screen (the last shown before
// the refresh) and its steady motion: a straight line at even speed fitted
// to each stretch it flies uninterrupted. The refreshes fall midway between
// the pictures' own beat, as where vertical sync would have shown them.
double judder(const std::vector<Shown> &shown, int which, double period)
{
    if (shown.size() < 2) {
        return NAN;
    }
    double s = 0, c = 0;
    for (const Shown &p : shown) {
        double a = 2 * M_PI * fmod(p.at, period) / period;
        s += sin(a);
        c += cos(a);
    }
    double phase = atan2(s, c) / (2 * M_PI) * period + period / 2;
    struct Sample {
        double t, x, y;
        int stretch;
    };
    std::vector<Sample> samples;
    // A picture that shows only part of it (at the edge of the area) is no
    // sample, but does not break the stretch.
    std::vector<int> sizes;
    for (const Shown &p : shown) {
        if (p.places[which].found) {
            sizes.push_back(p.places[which].pixels);
        }
    }
    if (sizes.empty()) {
        return NAN;
    }
    std::nth_element(sizes.begin(), sizes.begin() + (long)sizes.size() / 2, sizes.end());
    int whole = sizes[sizes.size() / 2] * 9 / 10;
    std::vector<int> stretchOf(shown.size(), -1);
    std::vector<bool> partial(shown.size(), false);
    int stretch = -1;
    for (size_t n = 0; n < shown.size(); n++) {
        const Place &p = shown[n].places[which];
        if (!p.found) {
            continue;
        }
        partial[n] = p.pixels < whole;
        const Place *before = n > 0 ? &shown[n - 1].places[which] : nullptr;
        if (!before || !before->found || std::hypot(p.x - before->x, p.y - before->y) > 40) {
            stretch++;
        }
        stretchOf[n] = stretch;
    }
    size_t last = 0;
    for (double r = phase + period * ceil((shown.front().at - phase) / period); r <= shown.back().at; r += period) {
        while (last + 1 < shown.size() && shown[last + 1].at <= r) {
            last++;
        }
        if (stretchOf[last] >= 0 && !partial[last]) {
            const Place &p = shown[last].places[which];
            samples.push_back({r, p.x, p.y, stretchOf[last]});
        }
    }
    double worst = 0;
    bool any = false;
    for (int k = 0; k <= stretch; k++) {
        std::vector<Sample> one;
        for (const Sample &m : samples) {
            if (m.stretch == k) {
                one.push_back(m);
            }
        }
        if (one.size() < 8) {
            continue;
        }
        // Least squares, about the middle of the stretch.
        double n = (double)one.size(), mt = 0, mx = 0, my = 0;
        for (const Sample &m : one) {
            mt += m.t / n;
            mx += m.x / n;
            my += m.y / n;
        }
        double tt = 0, tx = 0, ty = 0;
        for (const Sample &m : one) {
            tt += (m.t - mt) * (m.t - mt);
            tx += (m.t - mt) * (m.x - mx);
            ty += (m.t - mt) * (m.y - my);
        }
        double vx = tt > 0 ? tx / tt : 0, vy = tt > 0 ? ty / tt : 0;
        for (const Sample &m : one) {
            worst = std::max(worst, std::hypot(m.x - (mx + vx * (m.t - mt)), m.y - (my + vy * (m.t - mt))));
        }
        any = true;
    }
    return any ? worst : NAN;
}

// The mouse jumps between two places; a move is shown by the first picture
// after it with the pointer at its place. The largest wait, and the mean.
struct Latency {
    double worst = NAN, mean = NAN;
    int moves = 0, missed = 0;
};

struct Move {
    double at;
    int to;
};

Latency latency(const std::vector<Shown> &shown, const std::vector<Move> &moves)
{
    Latency l;
    double sum = 0;
    size_t n = 0;
    for (size_t k = 0; k < moves.size(); k++) {
        double until = k + 1 < moves.size() ? moves[k + 1].at : 1e300;
        while (n < shown.size() && shown[n].at < moves[k].at) {
            n++;
        }
        size_t m = n;
        while (m < shown.size() && shown[m].at < until && !shown[m].pointerAt[moves[k].to]) {
            m++;
        }
        if (m < shown.size() && shown[m].at < until) {
            double wait = shown[m].at - moves[k].at;
            l.worst = l.moves ? std::max(l.worst, wait) : wait;
            sum += wait;
            l.moves++;
        } else if (m < shown.size()) {
            l.missed++; // the next move came first
        }
    }
    if (l.moves) {
        l.mean = sum / l.moves;
    }
    return l;
}

// ------------------------------------------------------------- the scenes

struct Row {
    Row(const char *n, bool s, int h) : name(n), smooth(s), hz(h) {}
    std::string name;
    bool smooth;
    int hz; // 0: the display's own
    double picturesPerSecond = NAN;
    double enemyJudder = NAN, bulletJudder = NAN;
    Latency gameLatency, menuLatency;
    double cpuReplay = NAN, cpuStress = NAN, cpuMenu = NAN;
};

const double sceneMs = 2500;

void useRow(const Row &row)
{
    settings.smoothMotion = (short)(row.smooth ? SmoothMotion::On : SmoothMotion::Off);
    bench.hz = row.hz;
    bench.pointer = nullptr;
    bench.onSample = nullptr;
    bench.onShown = nullptr;
    bench.button = false;
    bench.keys.clear();
    frameClock.frameBudgetMs = 25;
}

// Counts and CPU between the start of the measured part and its end.
struct Meter {
    double wall0 = 0, cpu0 = 0, wall = 0, cpu = 0;
    unsigned pictures0 = 0, pictures = 0;
    bool running = false, done = false;
    void start()
    {
        running = true;
        wall0 = wallMs();
        cpu0 = cpuMs();
        pictures0 = bench.pictures;
    }
    void stop()
    {
        if (!running || done) {
            return;
        }
        done = true;
        wall = wallMs() - wall0;
        cpu = cpuMs() - cpu0;
        pictures = bench.pictures - pictures0;
    }
    double cpuPerSecond() const { return wall > 0 ? cpu / wall * 1000 : NAN; }
    double picturesPerSecond() const { return wall > 0 ? pictures / wall * 1000 : NAN; }
};

int liveThings(const Match &m)
{
    int n = 0;
    for (const Enemy &v : m.world.enemies) {
        n += v.state == SlotState::Live;
    }
    for (const Bullet &b : m.world.bullets) {
        n += b.state == SlotState::Live;
    }
    for (const Particle &p : m.world.particles) {
        n += p.state == SlotState::Live;
    }
    for (const Splatter &s : m.world.splatters) {
        n += s.state == SlotState::Live;
    }
    for (const Splatter &e : m.world.emitters) {
        n += e.state == SlotState::Live;
    }
    return n;
}

// The busiest stretch of frames, with no overlay in it, of all the replays.
struct Busiest {
    std::string replay;
    int from = -1;
    double meanLive = 0;
};

const int stretchFrames = (int)(sceneMs / 25);

Busiest findBusiest(const std::vector<std::string> &replays)
{
    Busiest best;
    for (const std::string &path : replays) {
        std::vector<std::pair<int, int>> frames; // frame number, live things
        bench.setFast(true);
        bench.onSample = [&] {
            const Match &m = currentMatch();
            frames.push_back({m.game.frameNumber, liveThings(m)});
        };
        ReplayRun run;
        if (!openReplayRun(path.c_str(), &run)) {
            fprintf(stderr, "bench_smooth: %s: %s\n", path.c_str(), run.reason.c_str());
            continue;
        }
        GameOptions options = defaultStartOptions().game;
        options.drawn = false;
        playReplayRun(run, options, false);
        bench.onSample = nullptr;
        program.quitRequested = false;
        // Sums over every stretch of consecutive game frames, with a second
        // of them before it: no overlay ends just before the stretch.
        for (size_t a = 40; a + stretchFrames < frames.size(); a++) {
            long sum = 0;
            bool plain = true;
            for (size_t b = a - 39; b < a + stretchFrames && plain; b++) {
                plain = frames[b].first == frames[b - 1].first + 1;
                sum += b >= a ? frames[b].second : 0;
            }
            double mean = (double)sum / stretchFrames;
            if (plain && mean > best.meanLive) {
                best = {path, frames[a].first, mean};
            }
        }
    }
    bench.setFast(false);
    return best;
}

// The replay watched at speed 1 over its busiest stretch, got to at once.
void watchBusiest(Row &row, const Busiest &busy)
{
    useRow(row);
    Meter meter;
    bench.setFast(true);
    bench.onSample = [&] {
        int frame = currentMatch().game.frameNumber;
        if (bench.fast() && frame >= busy.from) {
            bench.setFast(false);
            meter.start();
        } else if (meter.running && (frame >= busy.from + stretchFrames || wallMs() - meter.wall0 > sceneMs)) {
            meter.stop();
            bench.keys = {SDLK_ESCAPE}; // the viewer leaves
        }
    };
    watchReplayFile(busy.replay.c_str(), defaultStartOptions().game);
    bench.setFast(false);
    program.quitRequested = false;
    row.picturesPerSecond = meter.picturesPerSecond();
    row.cpuReplay = meter.cpuPerSecond();
}

GameOptions sceneOptions()
{
    GameOptions o; // drawn, no overlays: nothing stops the scene
    o.seed = 3;
    return o;
}

// A map that keeps the enemy table full, shot at all the time.
void playStress(Row &row)
{
    useRow(row);
    setCurrentMap("Stress");
    bench.setFast(true);
    if (!startGame(currentMatch(), 3)) {
        fprintf(stderr, "bench_smooth: the stress map did not load\n");
        return;
    }
    GameOptions options = sceneOptions();
    bench.button = true;
    bench.pointer = [](double at, int *x, int *y) {
        *x = 400 + (int)(200 * sin(at / 700));
        *y = 200;
    };
    Match &m = currentMatch();
    for (int n = 0; n < 300 && !m.game.leaveGame; n++) {
        runGameFrame(m, options);
    }
    bench.setFast(false);
    Meter meter;
    meter.start();
    while (!m.game.leaveGame && wallMs() - meter.wall0 < sceneMs) {
        runGameFrame(m, options);
    }
    meter.stop();
    row.cpuStress = meter.cpuPerSecond();
    if (m.game.leaveGame) {
        fprintf(stderr, "bench_smooth: the stress game ended early\n");
    }
}

// Two places for the mouse, away from what the scene watches.
const int placeX[2] = {620, 620}, placeY[2] = {250, 450};

// The mouse still at place 0 for a while, then between the places every
// 110 ms; the moves are noted.
std::function<void(double, int *, int *)> jumpingMouse(double from, std::vector<Move> *moves)
{
    return [from, moves](double at, int *x, int *y) {
        int k = at < from ? -1 : (int)((at - from) / 110);
        int to = k < 0 ? 0 : (k + 1) % 2;
        while ((int)moves->size() <= k) {
            int n = (int)moves->size();
            moves->push_back({from + 110.0 * n, (n + 1) % 2});
        }
        *x = placeX[to];
        *y = placeY[to];
    };
}

// One enemy falling at an even speed and one bullet flying straight up
// after another, on a quiet map; the mouse jumps on the other side.
void playMotion(Row &row, const char *stripFolder)
{
    useRow(row);
    setCurrentMap("Quiet");
    bench.setFast(true);
    if (!startGame(currentMatch(), 3)) {
        fprintf(stderr, "bench_smooth: the quiet map did not load\n");
        return;
    }
    updateDerivedValues(currentMatch());
    GameOptions options = sceneOptions();
    std::vector<Move> moves;
    bench.pointer = [](double, int *x, int *y) {
        *x = placeX[0];
        *y = placeY[0];
    };
    Match &m = currentMatch();
    for (int n = 0; n < 200; n++) { // past the opening texts and fades
        runGameFrame(m, options);
    }
    SDL_Surface *without = copyOf(program.display);
    putEnemy(0, (short)EnemyType::Basic, 2, 200, 80, 30000);
    m.world.enemies[0].speed = m.world.enemies[0].velocityY = 1.5f;
    const SDL_Rect enemyArea = {155, 0, 90, 548}, bulletArea = {255, 30, 80, 430};
    std::vector<Shown> shown;
    std::vector<SDL_Surface *> strip;
    bench.onShown = [&] {
        Shown s;
        s.at = wallMs();
        s.places[0] = placeIn(program.display, without, enemyArea);
        s.places[1] = placeIn(program.display, without, bulletArea);
        for (int k = 0; k < 2; k++) {
            SDL_Surface *c = gameImages.gameCursor;
            s.pointerAt[k] = pointerDrawn(program.display, c, placeX[k] - c->w / 2, placeY[k] - c->h / 2);
        }
        shown.push_back(s);
        if (stripFolder && strip.size() < 12 && shown.size() > 40) {
            strip.push_back(copyOf(program.display));
        }
    };
    bench.setFast(false);
    double start = wallMs();
    bench.pointer = jumpingMouse(start + 300, &moves);
    int sinceBullet = 100;
    while (wallMs() - start < sceneMs + 300) {
        if (m.world.bullets[0].state != SlotState::Live && ++sinceBullet > 6) {
            Bullet &b = putBullet(0, 290, 470, straightUp, false);
            b.markerTimer = -1000; // no impact marker
            sinceBullet = 0;
        }
        runGameFrame(m, options);
    }
    bench.onShown = nullptr;
    double period = 1000.0 / platform().refreshRate();
    row.enemyJudder = judder(shown, 0, period);
    row.bulletJudder = judder(shown, 1, period);
    row.gameLatency = latency(shown, moves);
    for (size_t n = 0; n < strip.size(); n++) {
        char name[300];
        snprintf(name, sizeof name, "%s/%s-%02zu.bmp", stripFolder, row.name.c_str(), n);
        for (char *c = name + strlen(stripFolder) + 1; *c; c++) {
            *c = *c == ' ' ? '-' : *c;
        }
        SDL_SaveBMP(strip[n], name);
        SDL_FreeSurface(strip[n]);
    }
    SDL_FreeSurface(without);
}

// The main menu with the mouse jumping between two empty places, then left
// through the quit question.
void playMenu(Row &row, const char *stripFolder)
{
    useRow(row);
    std::vector<Move> moves;
    std::vector<Shown> shown;
    Meter meter;
    double start = wallMs();
    bench.pointer = jumpingMouse(start + 500, &moves);
    bench.onSample = [&] {
        double now = wallMs();
        if (!meter.running && now > start + 500) {
            meter.start();
        }
        if (now > start + 500 + sceneMs) {
            meter.stop();
            bench.quitRequests = 1;
        }
    };
    bench.onShown = [&] {
        Shown s;
        s.at = wallMs();
        for (int k = 0; k < 2; k++) {
            s.pointerAt[k] = pointerDrawn(program.display, menuImages.menuCursor, placeX[k] - 1, placeY[k] - 1);
        }
        shown.push_back(s);
    };
    menu(1000);
    if (stripFolder) {
        std::string name = std::string(stripFolder) + "/menu.bmp";
        SDL_SaveBMP(program.display, name.c_str());
    }
    bench.onShown = nullptr;
    bench.onSample = nullptr;
    program.quitRequested = false;
    row.cpuMenu = meter.cpuPerSecond();
    row.menuLatency = latency(shown, moves);
}

std::string figure(double v, const char *format = "%.1f")
{
    if (std::isnan(v)) {
        return "-";
    }
    char text[32];
    snprintf(text, sizeof text, format, v);
    return text;
}

std::string latencyFigure(const Latency &l)
{
    std::string s = figure(l.worst) + " (" + figure(l.mean) + ")";
    if (l.missed) {
        s += " " + std::to_string(l.missed) + " missed";
    }
    return s;
}

std::string table(const std::vector<Row> &rows, const Busiest &busy)
{
    std::string t;
    char line[400];
    snprintf(line, sizeof line, "SDL: %s, video driver %s\n", sdlLibraryName().c_str(),
             getenv("SDL_VIDEODRIVER") ? getenv("SDL_VIDEODRIVER") : "?");
    t += line;
    snprintf(line, sizeof line, "busiest replay: %s from frame %d, %.0f live things a frame\n", busy.replay.c_str(),
             busy.from, busy.meanLive);
    t += line;
    snprintf(line, sizeof line, "%-12s %10s %8s %8s %16s %16s %9s %9s %9s\n", "", "pictures/s", "enemy", "bullet",
             "pointer game", "pointer menu", "CPU", "CPU", "CPU");
    t += line;
    snprintf(line, sizeof line, "%-12s %10s %8s %8s %16s %16s %9s %9s %9s\n", "", "(replay)", "judder", "judder",
             "ms, max (mean)", "ms, max (mean)", "replay", "stress", "menu");
    t += line;
    snprintf(line, sizeof line, "%-12s %10s %8s %8s %16s %16s %9s %9s %9s\n", "", "", "px", "px", "", "", "ms/s",
             "ms/s", "ms/s");
    t += line;
    for (const Row &r : rows) {
        snprintf(line, sizeof line, "%-12s %10s %8s %8s %16s %16s %9s %9s %9s\n", r.name.c_str(),
                 figure(r.picturesPerSecond).c_str(), figure(r.enemyJudder).c_str(), figure(r.bulletJudder).c_str(),
                 latencyFigure(r.gameLatency).c_str(), latencyFigure(r.menuLatency).c_str(),
                 figure(r.cpuReplay, "%.0f").c_str(), figure(r.cpuStress, "%.0f").c_str(),
                 figure(r.cpuMenu, "%.0f").c_str());
        t += line;
    }
    const Row *classic = nullptr, *smooth144 = nullptr;
    for (const Row &r : rows) {
        classic = !r.smooth && !classic ? &r : classic;
        smooth144 = r.smooth && (r.hz == 144 || (r.hz == 0 && !smooth144)) ? &r : smooth144;
    }
    if (classic && smooth144) {
        snprintf(line, sizeof line, "CPU %s / %s: replay %sx, stress %sx, menu %sx\n", smooth144->name.c_str(),
                 classic->name.c_str(), figure(smooth144->cpuReplay / classic->cpuReplay, "%.2f").c_str(),
                 figure(smooth144->cpuStress / classic->cpuStress, "%.2f").c_str(),
                 figure(smooth144->cpuMenu / classic->cpuMenu, "%.2f").c_str());
        t += line;
    }
    return t;
}

// The game's start-up up to its loaded assets, in the real window.
void startInWindow()
{
    if (startSdl() < 0) {
        fprintf(stderr, "bench_smooth: %s\n", SDL_GetError());
        exit(1);
    }
    program.display = realPlatform().setVideoMode(false);
    if (!program.display || realPlatform().openAudio(22050, AUDIO_S16LSB, 1, 1024) < 0) {
        fprintf(stderr, "bench_smooth: %s\n", SDL_GetError());
        exit(1);
    }
    realPlatform().allocateChannels(16);
    realPlatform().setCaption("Orbitane");
    hideSystemPointer();
    createWorkSurfaces();
    GameSandbox sandbox;
    FakePlatformScope scope;
    showLoadingScreen();
    loadSettings();
    loadGraphicSettings();
    settings.fasterLoading = 1;
    loadAllAssets();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        fprintf(stderr, "usage: bench_smooth TABLE_FILE [--strip FOLDER] [--row NAME] [REPLAY ...]\n");
        return 2;
    }
    const char *stripFolder = nullptr, *onlyRow = nullptr;
    std::vector<std::string> replays;
    char cwd[4096];
    std::string here = getcwd(cwd, sizeof cwd) ? cwd : ".";
    std::string tableFile = argv[1][0] == '/' ? argv[1] : here + "/" + argv[1];
    for (int i = 2; i < argc; i++) {
        if (strcmp(argv[i], "--strip") == 0 && i + 1 < argc) {
            stripFolder = argv[++i];
        } else if (strcmp(argv[i], "--row") == 0 && i + 1 < argc) {
            onlyRow = argv[++i];
        } else {
            replays.push_back(argv[i][0] == '/' ? argv[i] : here + "/" + argv[i]);
        }
    }
    if (replays.empty()) {
        replays.push_back(std::string(ORBITANE_SOURCE_DIR) + "/tests/replays/recorded/stage4_won_shop.replay");
    }
    std::string strip = stripFolder ? (stripFolder[0] == '/' ? stripFolder : here + "/" + stripFolder) : "";
    const char *driver = getenv("SDL_VIDEODRIVER");
    bool inWindow = driver && strcmp(driver, "x11") == 0;
    if (inWindow) {
        startInWindow();
    } else {
        loadCatalogueOnce();
    }

    GameSandbox sandbox;
    MapText quiet;
    quiet.spawners[0].start = "100000";
    sandbox.writeFile("maps/Quiet.txt", quiet.str());
    MapText stress;
    stress.time = "0";
    stress.lives = "100";
    stress.damage = "2";
    stress.spawners[0].rate = "0.01"; // one every frame into a full table
    stress.spawners[0].minRate = "0.01";
    stress.spawners[0].speed = "0.1";
    stress.spawners[0].speedRandom = "0";
    stress.spawners[0].health = "6";
    sandbox.writeFile("maps/Stress.txt", stress.str());
    setPlatform(&bench);

    Busiest busy = findBusiest(replays);
    if (busy.from < 0) {
        fprintf(stderr, "bench_smooth: no replay to watch\n");
        return 1;
    }
    std::vector<Row> rows;
    if (inWindow) {
        rows = {{"classic", false, 0}, {"smooth", true, 0}};
    } else {
        rows = {{"classic 60", false, 60},
                {"smooth 60", true, 60},
                {"smooth 120", true, 120},
                {"smooth 144", true, 144},
                {"smooth 240", true, 240}};
    }
    if (onlyRow) {
        rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const Row &r) { return r.name != onlyRow; }),
                   rows.end());
    }
    for (Row &row : rows) {
        if (row.hz == 0) {
            row.name += " " + std::to_string(realPlatform().refreshRate());
        }
        watchBusiest(row, busy);
        playStress(row);
        playMotion(row, stripFolder ? strip.c_str() : nullptr);
        playMenu(row, stripFolder ? strip.c_str() : nullptr);
        fprintf(stderr, "bench_smooth: %s done\n", row.name.c_str());
    }
    setPlatform(nullptr);
    std::string t = table(rows, busy);
    fputs(t.c_str(), stdout);
    FILE *f = fopen(tableFile.c_str(), "w");
    if (!f || fputs(t.c_str(), f) < 0 || fclose(f) != 0) {
        fprintf(stderr, "bench_smooth: %s could not be written\n", tableFile.c_str());
        return 1;
    }
    return 0;
}
