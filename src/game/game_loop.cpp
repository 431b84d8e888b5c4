// The game loop: the state of one game, its start, its frame and the
// course of a game (opening, pauses and exits, completion and loss).
#include "game.h"

#include "draw.h"
#include "platform.h"
#include "settings.h"
#include "assets.h"
#include "core.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

// The one match of the program, handed to the rules by the game loop.
static Match theMatch;

Match &currentMatch()
{
    return theMatch;
}

float enemyRadius(float size)
{
    return ((size - 1) * enemySizeStep + minEnemySize) / 2;
}

// ------------------------------------------------------------ the start

static void chooseOpeningMessage(Match &m)
{
    static const char *const messages[5] = {
        "This is it!", "Here we go!", "Are you ready?", "Get ready!", "Here they come!",
    };
    const char *choice = "boss";
    if (!m.game.isBossMap) {
        choice = messages[m.random.next() % 5];
        if (m.random.next() % 50 == 0) {
            choice = "secret";
        }
    }
    if (m.game.isTutorial) {
        choice = "tutorial";
    }
    snprintf(m.game.openingMessage, sizeof m.game.openingMessage, "%s", choice);
}

bool startGame(Match &m, int seed)
{
    return startGameSeeded(m, seed >= 0 ? (unsigned)seed : (unsigned)time(nullptr));
}

bool startGameSeeded(Match &m, unsigned seed)
{
    m.random.seed(seed);

    // Everything of the previous game goes, even a request left over from
    // the frame that lost it; only the level text fades out as it was.
    Game fresh;
    fresh.levelText = m.game.levelText;
    fresh.levelTextCounter = m.game.levelTextCounter;
    m.game = fresh;
    m.cannon = Cannon{};

    if (gameImages.playfieldImage) {
        SDL_FreeSurface(gameImages.playfieldImage);
    }
    gameImages.playfieldImage = loadPng("images/background.png");

    m.game.isTutorial = strcmp(currentMap, "Tutorial") == 0;

    m.world = World{};
    for (Spawner &s : m.world.spawners) {
        s.releaseCountdown = 1.0f;
    }

    if (!loadMap(m.world, m.game)) {
        m.game.leaveGame = true;
        m.game.mapRefused = true;
        return false;
    }
    chooseOpeningMessage(m);
    m.game.frameNumber = -1;
    return true;
}

// ------------------------------------------------------------ the frame

void advanceClocks(Match &m)
{
    frameClock.frameStartTicks = platform().ticks();
    m.game.frameNumber++;
    m.game.timeLeft--;
    if (m.game.mapCompleted) {
        m.game.completionCounter++;
        if (m.game.completionCounter == 160) {
            platform().fadeOutMusic(2000);
        }
        if (m.game.completionCounter == 240) {
            // The closing fade is white: on to the statistics.
            m.game.leaveGame = true;
            m.game.nextScreen = Screen::Stats;
            m.game.gameWon = true;
        }
    }
    m.game.levelTextCounter++;
    if (m.game.frameNumber == 1) {
        m.cannon.aimSpread = 25.0f;
    }
}

static bool keyHeld(SDLKey key)
{
    return input.keyState && input.keyState[key];
}

static void requestEscMenu(Match &m, bool withSound)
{
    if (withSound) {
        playSound(sounds.buttonClickSound);
    }
    m.game.escMenuPending = true;
    m.game.pictureTarget = PictureTarget::EscMenuBackdrop;
}

void readGameInput(Match &m)
{
    readInput();

    if (settings.mapDebugKeys) {
        if (keyHeld(SDLK_q))
            frameClock.frameBudgetMs = 200;
        if (keyHeld(SDLK_w))
            frameClock.frameBudgetMs = 25;
        if (keyHeld(SDLK_e))
            frameClock.frameBudgetMs = 18;
        if (keyHeld(SDLK_r))
            frameClock.frameBudgetMs = 10;
        if (keyHeld(SDLK_t))
            frameClock.frameBudgetMs = 2;
        if (keyHeld(SDLK_y))
            m.game.debugAutoKill = true;
        if (keyHeld(SDLK_u))
            m.game.debugAutoKill = false;
    }

    // The exit button reacts to the press, not the release.
    m.game.exitButtonHover = (input.mouseX > 750 && input.mouseY <= 21) ? 1 : 0;
    if (m.game.exitButtonHover == 1 && input.leftButtonDown && !input.previousLeftButtonDown) {
        m.game.escMenuPending = true;
        m.game.pictureTarget = PictureTarget::EscMenuBackdrop;
        playSound(sounds.buttonClickSound);
    } else if (m.game.exitButtonHover != m.game.previousExitButtonHover && m.game.exitButtonHover == 1) {
        playSound(sounds.buttonHoverSound);
    }

    if (!m.game.escReleased && !keyHeld(SDLK_ESCAPE)) {
        m.game.escReleased = true;
    }
    if (keyHeld(SDLK_ESCAPE) && m.game.escReleased && !m.game.shopPending) {
        requestEscMenu(m, true);
    }
    if (keyHeld(SDLK_p)) {
        requestEscMenu(m, true);
    }

    m.game.focus = readFocus();
    if (!(m.game.focus & SDL_APPINPUTFOCUS)) {
        requestEscMenu(m, false);
    }
}

void checkTimeAndBoss(Match &m)
{
    m.game.endConditions = 0;
    if (!m.game.isSurvival && m.game.timeLeft <= 0) {
        m.game.endConditions = 1;
    }
    if (m.game.isBossMap && m.world.enemies[0].state == SlotState::Spent) {
        m.game.timeLeft = 0;
    }
}

void checkCompletion(Match &m)
{
    if (m.game.noEnemiesAlive) {
        m.game.endConditions++;
    }
    if (m.game.endConditions == 2) {
        m.game.mapCompleted = true;
    }
}

void visitEscMenu(Match &m, const GameHooks &hooks)
{
    if (m.game.escMenuPending && !m.game.gameOver) {
        m.game.escMenuPending = false;
        m.game.escReleased = false;
        if (m.game.pictureTarget != PictureTarget::EscMenuBackdrop && program.display && program.escMenuScreenshot) {
            // This frame's picture went to the shop, which opened first and
            // left it on the screen: the menu's backdrop holds an older one.
            SDL_BlitSurface(program.display, nullptr, program.escMenuScreenshot, nullptr);
        }
        if (hooks.escMenu && hooks.escMenu()) {
            m.game.leaveGame = true;
            m.game.nextScreen = Screen::MainMenuIntro;
        }
        m.game.pictureTarget = PictureTarget::Screen;
    }
}

void checkQuitAndLoss(Match &m)
{
    if (m.game.gameOver) {
        m.game.leaveGame = true;
        m.game.nextScreen = m.game.isSurvival ? Screen::GameOverSurvival : Screen::GameOver;
    }
    // A confirmed quit wins over the game-over screen.
    if (program.quitRequested) {
        m.game.leaveGame = true;
        m.game.nextScreen = Screen::MainMenuIntro;
    }
}

void runGameFrame(Match &m, const GameOptions &options)
{
    advanceClocks(m);       // 1
    readGameInput(m);       // 2
    fire(m);                // 3
    aim(m);                 // 4
    countDownTimers(m);     // 5
    moveBullets(m);         // 6
    emitAimSparks(m);       // 7
    moveParticles(m);       // 8
    checkTimeAndBoss(m);    // 9a
    runSpawners(m);         // 9b
    moveEnemies(m);         // 10a
    checkCompletion(m);     // 10b
    moveSplatters(m);       // 11
    moveEmitters(m);        // 12
    moveExpPopups(m);       // 13
    checkBulletHits(m);     // 14
    resolveCrowding(m);     // 15
    updateDerivedValues(m); // 16
    applyLevelGains(m);     // 17
    if (options.drawn) {
        drawGame(m, options.hooks); // 18, into m.game.pictureTarget
        if (program.display) {
            flipDisplay(); // 19
        }
    } else if (m.game.isTutorial) {
        // The script changes the game, so it runs when nothing is drawn too.
        runTutorialHook(m, options.hooks);
    }
    m.cannon.previousAimX = m.cannon.aimX; // 20
    m.cannon.previousAimY = m.cannon.aimY;
    m.cannon.previousAimAngle = m.cannon.aimAngle;
    input.previousLeftButtonDown = input.leftButtonDown;
    m.game.previousExitButtonHover = m.game.exitButtonHover;
    if (handleEvents()) { // 21
        m.game.leaveGame = true;
    }
    paceFrame();
    visitShop(m, options.hooks);    // 22
    playLevelUpSound(m);            // 23
    visitEscMenu(m, options.hooks); // 24
    checkQuitAndLoss(m);            // 25
}

Screen gameLoop(const GameOptions &options)
{
    if (options.playback) {
        return playBackGame(options);
    }
    Match &m = currentMatch();
    ReplayHeader header;
    if (options.recordReplay) {
        header = replayHeaderBeforeGame(m);
    }
    unsigned seed = options.seed >= 0 ? (unsigned)options.seed : (unsigned)time(nullptr);
    if (!startGameSeeded(m, seed)) {
        // Never the same broken map again: back to the main menu (the
        // custom map browser takes its own maps back, see runDispatcher).
        return Screen::MainMenuIntro;
    }
    if (!options.recordReplay) {
        while (!m.game.leaveGame) {
            runGameFrame(m, options);
        }
        return m.game.nextScreen;
    }
    header.seed = seed;
    ReplayRecorder recorder;
    setFrameTape(&recorder);
    int frames = 0;
    while (!m.game.leaveGame) {
        runGameFrame(m, options);
        if (++frames % checkpointFrames == 0) {
            recorder.checkpoint(frames, matchChecksum(m));
        }
    }
    setFrameTape(nullptr);
    keepReplay(recorder.finish(header, matchResult(m, frames)), options.replayFile);
    return m.game.nextScreen;
}
