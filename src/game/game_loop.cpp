// The game loop: the state of one game, its start, its frame and the
// course of a game (opening, pauses and exits, completion and loss).
#include "game.h"

#include "draw.h"
#include "platform.h"
#include "screens.h"
#include "settings.h"
#include "shell.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

bool leaveGame = false, gameOver = false, gameWon = false, mapCompleted = false;
short completionCounter = 0;
int score = 0;
short damageLevel = 0, accuracyLevel = 0, speedLevel = 0, homingLevel = 0;
int damageExp = 0, accuracyExp = 0, speedExp = 0, homingExp = 0;
short commonLevel = 0;
int commonExp = 0;
short skillLimit = 0;
short levelText = 0;
int levelTextCounter = 1000;
short hitDamage = 1;
float aimSpread = 25.0f;
bool critArmed = false;
float shotsCounted = 0, hitsCounted = 0;
float reloadFrames = 60.0f, reloadInterval = 60.0f;
short killSpeedCounter = 10000;
int timeLeft = 0;
bool isSurvival = false;
short lives = 0;
bool hasLives = false;
bool isTutorial = false;
short tutorialStep = 0;
int frameNumber = -1;
bool shopPending = false, escMenuPending = false;
short exitButtonHover = 0, previousExitButtonHover = 0;
Uint8 focus = 0;
int groundBreakX = 0;
int aimX = 0, aimY = 0, previousAimX = 0, previousAimY = 0;
float aimAngle = 0, previousAimAngle = 0, aimDistance = 0;
float sightLeftEndX = 0, sightLeftEndY = 0, sightRightEndX = 0, sightRightEndY = 0;
short sightSize = 1;
short critSightClock = 0;
float muzzleFlashTimer = 0;
short muzzleFlashVariant = 0;
float muzzleFlashAngle = 0;
float shotOffsetDirection = 0, shotOffsetDistance = 0;

const int skillLevelThresholds[5] = {2000, 6000, 12000, 24000, 50000};
const int commonLevelThresholds[10] = {3000, 9000, 18000, 30000, 45000, 63000, 84000, 108000, 135000, 0};

Spawner spawners[maxSpawners];
Enemy enemies[maxEnemies];
Bullet bullets[maxBullets];
Splatter splatters[maxSplatters];
Splatter emitters[maxEmitters];
Particle particles[maxParticles];
ExpPopup expPopups[maxExpPopups];

bool escReleased = true, levelGained = false, levelSoundPlayed = false, isBossMap = false, debugAutoKill = false, noEnemiesAlive = false;
short endConditions = 0;
char openingMessage[32] = "";

bool drawGameEnabled = true;
int forcedSeed = -1;
short (*openShop)() = shop;
bool (*openEscMenu)() = escMenu;

float enemyRadius(float size)
{
    return ((size - 1) * enemySizeStep + minEnemySize) / 2;
}

// ------------------------------------------------------------ the start

static void chooseOpeningMessage()
{
    static const char *const messages[5] = {
        "This is it!", "Here we go!", "Are you ready?", "Get ready!", "Here they come!",
    };
    const char *choice = "boss";
    if (!isBossMap) {
        choice = messages[rand() % 5];
        if (rand() % 50 == 0) {
            choice = "secret";
        }
    }
    if (isTutorial) {
        choice = "tutorial";
    }
    snprintf(openingMessage, sizeof openingMessage, "%s", choice);
}

bool startGame()
{
    srand(forcedSeed >= 0 ? (unsigned)forcedSeed : (unsigned)time(nullptr));

    leaveGame = gameOver = gameWon = false;
    skillLimit = 0;
    score = 0;
    aimSpread = 25.0f;
    critArmed = false;
    shotsCounted = hitsCounted = 0;
    reloadFrames = 60.0f;
    killSpeedCounter = 10000;
    damageLevel = accuracyLevel = speedLevel = homingLevel = 0;
    damageExp = accuracyExp = speedExp = homingExp = 0;
    commonLevel = 0;
    commonExp = 0;
    mapCompleted = false;
    completionCounter = 0;
    isBossMap = debugAutoKill = levelGained = levelSoundPlayed = false;
    escReleased = true;
    // A request left over from the frame that lost the previous game must
    // not open the shop or the menu in this one.
    shopPending = escMenuPending = false;
    drawTarget = display;

    if (playfieldImage) {
        SDL_FreeSurface(playfieldImage);
    }
    playfieldImage = loadPng("images/background.png");

    isTutorial = strcmp(currentMap, "Tutorial") == 0;
    tutorialStep = 0;

    for (Spawner &s : spawners) {
        s.state = 0;
        s.releaseCountdown = 1.0f;
    }
    for (Bullet &a : bullets) {
        a.state = 0;
    }
    for (ExpPopup &e : expPopups) {
        e.state = 0;
    }
    for (Enemy &v : enemies) {
        v.state = 0;
    }
    for (Splatter &s : splatters) {
        s.state = 0;
    }
    for (Splatter &s : emitters) {
        s.state = 0;
    }
    for (Particle &p : particles) {
        p.state = 0;
    }

    if (!loadMap()) {
        leaveGame = true;
        return false;
    }
    chooseOpeningMessage();
    frameNumber = -1;
    return true;
}

// ------------------------------------------------------------ the frame

void advanceClocks()
{
    frameStartTicks = platform().ticks();
    frameNumber++;
    timeLeft--;
    if (mapCompleted) {
        completionCounter++;
        if (completionCounter == 160) {
            Mix_FadeOutMusic(2000);
        }
        if (completionCounter == 240) {
            // The closing fade is white: on to the statistics.
            leaveGame = true;
            nextScreen = 106;
            gameWon = true;
        }
    }
    levelTextCounter++;
    if (frameNumber == 1) {
        aimSpread = 25.0f;
    }
}

static bool keyHeld(SDLKey key)
{
    return keyState && keyState[key];
}

static void requestEscMenu(bool withSound)
{
    if (withSound) {
        playSound(buttonClickSound);
    }
    escMenuPending = true;
    drawTarget = escMenuScreenshot;
}

void readGameInput()
{
    readInput();

    if (mapDebugKeys) {
        if (keyHeld(SDLK_q)) frameBudgetMs = 200;
        if (keyHeld(SDLK_w)) frameBudgetMs = 25;
        if (keyHeld(SDLK_e)) frameBudgetMs = 18;
        if (keyHeld(SDLK_r)) frameBudgetMs = 10;
        if (keyHeld(SDLK_t)) frameBudgetMs = 2;
        if (keyHeld(SDLK_y)) debugAutoKill = true;
        if (keyHeld(SDLK_u)) debugAutoKill = false;
    }

    // The exit button reacts to the press, not the release.
    exitButtonHover = (mouseX > 750 && mouseY <= 21) ? 1 : 0;
    if (exitButtonHover == 1 && leftButtonDown && !previousLeftButtonDown) {
        escMenuPending = true;
        drawTarget = escMenuScreenshot;
        playSound(buttonClickSound);
    } else if (exitButtonHover != previousExitButtonHover && exitButtonHover == 1) {
        playSound(buttonHoverSound);
    }

    if (!escReleased && !keyHeld(SDLK_ESCAPE)) {
        escReleased = true;
    }
    if (keyHeld(SDLK_ESCAPE) && escReleased && !shopPending) {
        requestEscMenu(true);
    }
    if (keyHeld(SDLK_p)) {
        requestEscMenu(true);
    }

    focus = platform().appState();
    if (!(focus & SDL_APPINPUTFOCUS)) {
        requestEscMenu(false);
    }
}

void checkTimeAndBoss()
{
    endConditions = 0;
    if (!isSurvival && timeLeft <= 0) {
        endConditions = 1;
    }
    if (isBossMap && enemies[0].state == 2) {
        timeLeft = 0;
    }
}

void checkCompletion()
{
    if (noEnemiesAlive) {
        endConditions++;
    }
    if (endConditions == 2) {
        mapCompleted = true;
    }
}

void visitEscMenu()
{
    if (escMenuPending && !gameOver) {
        escMenuPending = false;
        escReleased = false;
        if (openEscMenu()) {
            leaveGame = true;
            nextScreen = -1;
        }
        drawTarget = display;
    }
}

void checkQuitAndLoss()
{
    if (gameOver) {
        leaveGame = true;
        nextScreen = isSurvival ? 101 : 105;
    }
    // A confirmed quit wins over the game-over screen.
    if (quitRequested) {
        leaveGame = true;
        nextScreen = -1;
    }
}

void runGameFrame()
{
    advanceClocks();           // 1
    readGameInput();            // 2
    fire();                  // 3
    aim();                // 4
    countDownTimers();         // 5
    moveBullets();       // 6
    emitAimSparks();        // 7
    moveParticles();    // 8
    checkTimeAndBoss();            // 9
    runSpawners();
    moveEnemies();          // 10
    checkCompletion();
    moveSplatters();     // 11
    moveEmitters();      // 12
    moveExpPopups();   // 13
    checkBulletHits();        // 14
    resolveCrowding();                // 15
    updateDerivedValues();         // 16
    applyLevelGains();           // 17
    if (drawGameEnabled) {
        drawGame();        // 18
        if (display) {
            SDL_Flip(display); // 19
        }
    }
    previousAimX = aimX; // 20
    previousAimY = aimY;
    previousAimAngle = aimAngle;
    previousLeftButtonDown = leftButtonDown;
    previousExitButtonHover = exitButtonHover;
    if (handleEvents()) { // 21
        leaveGame = true;
    }
    paceFrame();
    visitShop();          // 22
    playLevelUpSound();         // 23
    visitEscMenu();         // 24
    checkQuitAndLoss();          // 25
}

void gameLoop()
{
    if (!startGame()) {
        // Never the same broken map again: back to the main menu.
        nextScreen = -1;
        return;
    }
    while (!leaveGame) {
        runGameFrame();
    }
}
