#include "game_harness.h"

#include "draw.h"
#include "game.h"
#include "screens.h"
#include "settings.h"
#include "app.h"
#include "assets.h"
#include "core.h"

#include <SDL_mixer.h>

#include <cstring>

namespace
{

// Distinct stand-ins for sounds that were not loaded: only their addresses
// matter, the fake platform never plays them.
Mix_Chunk soundStandIns[20];
// SDL_mixer declares Mix_Music without defining it, so no object of that type can be made here;
// the address of this block is cast to the pointer type instead.
long long musicStandIn[8];

ShopResult shopStandIn(const Game &)
{
    GameHarness::shopVisits++;
    return (ShopResult)GameHarness::shopResult;
}

bool escMenuStandIn()
{
    GameHarness::escVisits++;
    return GameHarness::escResult;
}

} // namespace

// Static, so that the free functions used as hooks can reach them without a harness; the
// constructor resets all four, or one test's visits would count in the next.
short GameHarness::shopResult = 1;
bool GameHarness::escResult = false;
int GameHarness::shopVisits = 0, GameHarness::escVisits = 0;

GameHarness::GameHarness(bool withCatalogue, bool draw, bool realOverlays) : sandbox(true), fake(scope.fake)
{
    shopResult = 1;
    escResult = false;
    shopVisits = escVisits = 0;
    options = defaultStartOptions().game;
    if (!realOverlays) {
        options.hooks.shop = shopStandIn;
        options.hooks.escMenu = escMenuStandIn;
    }
    options.drawn = draw;
    if (withCatalogue) {
        loadCatalogueOnce();
        setPlatform(&fake); // the catalogue load puts the real platform back
    } else {
        startHeadlessSdl();
    }
    if (!sandbox.exists("images/background.png")) {
        // IMG_Load knows a BMP by its content whatever the file is called.
        SDL_Surface *image = SDL_CreateRGBSurface(SDL_SWSURFACE, 500, 550, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        SDL_FillRect(image, nullptr, SDL_MapRGB(image->format, 20, 30, 40));
        SDL_SaveBMP(image, "images/background.png");
        SDL_FreeSurface(image);
    }
    Mix_Chunk **loadSounds[] = {
        &sounds.shotSound,   &sounds.critShotSound,    &sounds.endBassSound,     &sounds.gameOverHitSound,
        &sounds.tickSound,   &sounds.splatSound1,      &sounds.splatSound2,      &sounds.splatSound3,
        &sounds.splatSound4, &sounds.hitSound,         &sounds.critHitSound,     &sounds.levelUpSound,
        &sounds.shopSound,   &sounds.buttonPressSound, &sounds.buttonClickSound, &sounds.buttonHoverSound};
    int n = 0;
    for (Mix_Chunk **a : loadSounds) {
        // A sound that is already loaded is kept. n grows for it too, so each sound has its own
        // slot by its place in the list, and 16 sounds fit the 20 slots.
        if (!*a) {
            *a = &soundStandIns[n];
            standIns_.push_back({reinterpret_cast<void **>(a), *a});
        }
        n++;
    }
    if (!music.gameMusic) {
        music.gameMusic = reinterpret_cast<Mix_Music *>(&musicStandIn);
        standIns_.push_back({reinterpret_cast<void **>(&music.gameMusic), music.gameMusic});
    }
}

GameHarness::~GameHarness()
{
    for (auto &s : standIns_) {
        if (*s.first == s.second) {
            *s.first = nullptr;
        }
    }
    frameClock.frameBudgetMs = 25;
    program.quitRequested = false;
}

void GameHarness::writeMap(const std::string &name, const std::string &text, const std::string &folder)
{
    sandbox.writeFile(folder + "/" + name + ".txt", text);
}

bool GameHarness::start(const std::string &name, int seed)
{
    setCurrentMap(name.c_str());
    options.seed = seed;
    fake.frameNo = -1;
    return startGame(currentMatch(), seed);
}

int GameHarness::frames(int n)
{
    int framesRun = 0;
    while (framesRun < n && !currentMatch().game.leaveGame) {
        runGameFrame(currentMatch(), options);
        framesRun++;
    }
    return framesRun;
}

// done is asked after each frame, so at least one frame runs even if it already holds, unless the
// limit is 0 or the game has been left. The result is the number of frames run.
int GameHarness::framesUntil(const std::function<bool()> &done, int limit)
{
    int framesRun = 0;
    while (framesRun < limit && !currentMatch().game.leaveGame) {
        runGameFrame(currentMatch(), options);
        framesRun++;
        if (done()) {
            break;
        }
    }
    return framesRun;
}

// Unlike start(), this hands control to the game's own loop and comes back only when that returns
// the next screen.
Screen GameHarness::play(const std::string &name, int seed)
{
    setCurrentMap(name.c_str());
    options.seed = seed;
    fake.frameNo = -1;
    return gameLoop(options);
}

void GameHarness::mouse(int x, int y, bool left)
{
    fake.input.x = x;
    fake.input.y = y;
    fake.input.left = left;
}

std::string MapText::str() const
{
    std::string t = "time\t\t" + time + "\nlives\t\t" + lives + "\ndamage\t\t" + damage + "\naccuracy\t" + accuracy +
                    "\nspeed\t\t" + speed + "\nhoming\t\t" + homing + "\nlevel\t\t" + level + "\n\n";
    for (size_t i = 0; i < spawners.size(); i++) {
        const MapSpawner &s = spawners[i];
        if (i > 0) {
            t += separator;
        }
        t += s.name + "\nstart\t\t" + s.start + "\nend\t\t" + s.end + "\nrate\t\t" + s.rate + "\nraterandom\t" +
             s.rateRandom + "\nminrate\t\t" + s.minRate + "\nprogress\t" + s.progress + "\n\ntype\t\t" + s.type +
             "\nvalue\t\t" + s.value + "\nspeed\t\t" + s.speed + "\nspeedrandom\t" + s.speedRandom + "\nsize\t\t" +
             s.size + "\nhealth\t\t" + s.health + "\n";
    }
    return t + ending;
}

// ------------------------------------------------------------ WorldSnapshot

struct WorldSnapshot::Data {
    World world;
    Game game;
    Cannon cannon;
};

WorldSnapshot::WorldSnapshot()
{
    auto d = std::make_shared<Data>();
    const Match &m = currentMatch();
    d->world = m.world;
    d->game = m.game;
    d->cannon = m.cannon;
    data_ = d;
}

// Only reads the saved state, so one snapshot can be restored many times. The flags are cleared
// after the copy, because copying the game would bring the saved ones back.
void WorldSnapshot::restore() const
{
    Match &m = currentMatch();
    m.world = data_->world;
    m.game = data_->game;
    m.cannon = data_->cannon;
    // A restored moment plays on: whatever ended or paused the game since is undone.
    currentMatch().game.leaveGame = currentMatch().game.gameOver = currentMatch().game.mapCompleted = false;
    currentMatch().game.shopPending = currentMatch().game.escMenuPending = false;
    currentMatch().game.pictureTarget = PictureTarget::Screen; // as in play: sprites are encoded for the display
    currentMatch().game.levelGained = currentMatch().game.levelSoundPlayed = false;
}

MapText frailSurvivalMap()
{
    MapText t;
    t.time = "0";
    t.lives = "4";
    MapSpawner s;
    s.rate = "1.2";
    s.minRate = "0.3";
    s.progress = "0.01";
    s.speed = "0.8";
    s.health = "1";
    t.spawners = {s};
    return t;
}

const Enemy *lowestLiveEnemy(const Match &m)
{
    const Enemy *lowest = nullptr;
    for (const Enemy &v : m.world.enemies) {
        // y grows downward, so the largest is the lowest. On a tie the earlier slot wins, and with
        // no live enemy the result is null.
        if (v.state == SlotState::Live && (!lowest || v.y > lowest->y)) {
            lowest = &v;
        }
    }
    return lowest;
}
