#include "game_harness.h"

#include "draw.h"
#include "game.h"
#include "screens.h"
#include "settings.h"
#include "shell.h"

#include <SDL_mixer.h>

#include <cstring>

namespace {

// Distinct stand-ins for sounds that were not loaded: only their addresses
// matter, the fake platform never plays them.
Mix_Chunk soundStandIns[20];
long long musicStandIn[8];

short shopStandIn()
{
    GameHarness::shopVisits++;
    return GameHarness::shopResult;
}

bool escMenuStandIn()
{
    GameHarness::escVisits++;
    return GameHarness::escResult;
}

} // namespace

short GameHarness::shopResult = 1;
bool GameHarness::escResult = false;
int GameHarness::shopVisits = 0, GameHarness::escVisits = 0;

GameHarness::GameHarness(bool withCatalogue, bool draw, bool realOverlays)
    : sandbox(true), fake(scope.fake)
{
    shopResult = 1;
    escResult = false;
    shopVisits = escVisits = 0;
    if (!realOverlays) {
        openShop = shopStandIn;
        openEscMenu = escMenuStandIn;
    }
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
    Mix_Chunk **loadSounds[] = {&shotSound, &critShotSound, &endBassSound, &gameOverHitSound, &tickSound, &splatSound1, &splatSound2, &splatSound3,
                           &splatSound4, &hitSound, &critHitSound, &levelUpSound, &shopSound, &buttonPressSound, &buttonClickSound, &buttonHoverSound};
    int n = 0;
    for (Mix_Chunk **a : loadSounds) {
        if (!*a) {
            *a = &soundStandIns[n];
            standIns_.push_back({reinterpret_cast<void **>(a), *a});
        }
        n++;
    }
    if (!gameMusic) {
        gameMusic = reinterpret_cast<Mix_Music *>(&musicStandIn);
        standIns_.push_back({reinterpret_cast<void **>(&gameMusic), gameMusic});
    }
    drawGameEnabled = draw;
    drawTarget = display;
}

GameHarness::~GameHarness()
{
    for (auto &s : standIns_) {
        if (*s.first == s.second) {
            *s.first = nullptr;
        }
    }
    if (fileStream) {
        fclose(fileStream);
        fileStream = nullptr;
    }
    drawGameEnabled = true;
    forcedSeed = -1;
    openShop = shop;
    openEscMenu = escMenu;
    frameBudgetMs = 25;
    quitRequested = false;
    drawTarget = display;
}

void GameHarness::writeMap(const std::string &name, const std::string &text, const std::string &folder)
{
    sandbox.writeFile(folder + "/" + name + ".txt", text);
}

bool GameHarness::start(const std::string &name, int seed)
{
    setCurrentMap(name.c_str());
    forcedSeed = seed;
    fake.frameNo = -1;
    return startGame();
}

int GameHarness::frames(int n)
{
    int framesRun = 0;
    while (framesRun < n && !leaveGame) {
        runGameFrame();
        framesRun++;
    }
    return framesRun;
}

int GameHarness::framesUntil(const std::function<bool()> &done, int limit)
{
    int framesRun = 0;
    while (framesRun < limit && !leaveGame) {
        runGameFrame();
        framesRun++;
        if (done()) {
            break;
        }
    }
    return framesRun;
}

void GameHarness::play(const std::string &name, int seed)
{
    setCurrentMap(name.c_str());
    forcedSeed = seed;
    fake.frameNo = -1;
    nextScreen = 100;
    gameLoop();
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
    Spawner spawners[maxSpawners];
    Enemy enemies[maxEnemies];
    Bullet bullets[maxBullets];
    Splatter splatter[maxSplatters];
    Splatter emitter[maxEmitters];
    Particle particles[maxParticles];
    ExpPopup expPopups[maxExpPopups];
    int frameNumber, timeLeft, score, commonExp, levelTextCounter;
    int experience[4];
    short levels[4], commonLevel, lives, killSpeedCounter, critSightClock;
    float reloadFrames, aimSpread, muzzleFlashTimer, shotsCounted, hitsCounted;
    bool critArmed;
};

WorldSnapshot::WorldSnapshot()
{
    auto d = std::make_shared<Data>();
    memcpy(d->spawners, spawners, sizeof spawners);
    memcpy(d->enemies, enemies, sizeof enemies);
    memcpy(d->bullets, bullets, sizeof bullets);
    memcpy(d->splatter, splatters, sizeof splatters);
    memcpy(d->emitter, emitters, sizeof emitters);
    memcpy(d->particles, particles, sizeof particles);
    memcpy(d->expPopups, expPopups, sizeof expPopups);
    d->frameNumber = frameNumber;
    d->timeLeft = timeLeft;
    d->score = score;
    d->commonExp = commonExp;
    d->levelTextCounter = levelTextCounter;
    d->experience[0] = damageExp;
    d->experience[1] = accuracyExp;
    d->experience[2] = speedExp;
    d->experience[3] = homingExp;
    d->levels[0] = damageLevel;
    d->levels[1] = accuracyLevel;
    d->levels[2] = speedLevel;
    d->levels[3] = homingLevel;
    d->commonLevel = commonLevel;
    d->lives = lives;
    d->killSpeedCounter = killSpeedCounter;
    d->critSightClock = critSightClock;
    d->reloadFrames = reloadFrames;
    d->aimSpread = aimSpread;
    d->muzzleFlashTimer = muzzleFlashTimer;
    d->shotsCounted = shotsCounted;
    d->hitsCounted = hitsCounted;
    d->critArmed = critArmed;
    data_ = d;
}

void WorldSnapshot::restore() const
{
    const Data &d = *data_;
    memcpy(spawners, d.spawners, sizeof spawners);
    memcpy(enemies, d.enemies, sizeof enemies);
    memcpy(bullets, d.bullets, sizeof bullets);
    memcpy(splatters, d.splatter, sizeof splatters);
    memcpy(emitters, d.emitter, sizeof emitters);
    memcpy(particles, d.particles, sizeof particles);
    memcpy(expPopups, d.expPopups, sizeof expPopups);
    frameNumber = d.frameNumber;
    timeLeft = d.timeLeft;
    score = d.score;
    commonExp = d.commonExp;
    levelTextCounter = d.levelTextCounter;
    damageExp = d.experience[0];
    accuracyExp = d.experience[1];
    speedExp = d.experience[2];
    homingExp = d.experience[3];
    damageLevel = d.levels[0];
    accuracyLevel = d.levels[1];
    speedLevel = d.levels[2];
    homingLevel = d.levels[3];
    commonLevel = d.commonLevel;
    lives = d.lives;
    killSpeedCounter = d.killSpeedCounter;
    critSightClock = d.critSightClock;
    reloadFrames = d.reloadFrames;
    aimSpread = d.aimSpread;
    muzzleFlashTimer = d.muzzleFlashTimer;
    shotsCounted = d.shotsCounted;
    hitsCounted = d.hitsCounted;
    critArmed = d.critArmed;
    leaveGame = gameOver = mapCompleted = false;
    shopPending = escMenuPending = false;
    levelGained = levelSoundPlayed = false;
}
