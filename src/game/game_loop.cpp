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

Game game;
Cannon cannon;
World world;


bool drawGameEnabled = true;
int forcedSeed = -1;
GameHooks gameHooks;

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
    if (!game.isBossMap) {
        choice = messages[rand() % 5];
        if (rand() % 50 == 0) {
            choice = "secret";
        }
    }
    if (game.isTutorial) {
        choice = "tutorial";
    }
    snprintf(game.openingMessage, sizeof game.openingMessage, "%s", choice);
}

bool startGame()
{
    srand(forcedSeed >= 0 ? (unsigned)forcedSeed : (unsigned)time(nullptr));

    // Everything of the previous game goes, even a request left over from
    // the frame that lost it; only the level text fades out as it was.
    Game fresh;
    fresh.levelText = game.levelText;
    fresh.levelTextCounter = game.levelTextCounter;
    game = fresh;
    cannon = Cannon{};
    drawTarget = program.display;

    if (gameImages.playfieldImage) {
        SDL_FreeSurface(gameImages.playfieldImage);
    }
    gameImages.playfieldImage = loadPng("images/background.png");

    game.isTutorial = strcmp(currentMap, "Tutorial") == 0;

    world = World{};
    for (Spawner &s : world.spawners) {
        s.releaseCountdown = 1.0f;
    }

    if (!loadMap(world, game)) {
        game.leaveGame = true;
        return false;
    }
    chooseOpeningMessage();
    game.frameNumber = -1;
    return true;
}

// ------------------------------------------------------------ the frame

void advanceClocks()
{
    frameClock.frameStartTicks = platform().ticks();
    game.frameNumber++;
    game.timeLeft--;
    if (game.mapCompleted) {
        game.completionCounter++;
        if (game.completionCounter == 160) {
            Mix_FadeOutMusic(2000);
        }
        if (game.completionCounter == 240) {
            // The closing fade is white: on to the statistics.
            game.leaveGame = true;
            program.nextScreen = Screen::Stats;
            game.gameWon = true;
        }
    }
    game.levelTextCounter++;
    if (game.frameNumber == 1) {
        cannon.aimSpread = 25.0f;
    }
}

static bool keyHeld(SDLKey key)
{
    return input.keyState && input.keyState[key];
}

static void requestEscMenu(bool withSound)
{
    if (withSound) {
        playSound(sounds.buttonClickSound);
    }
    game.escMenuPending = true;
    drawTarget = program.escMenuScreenshot;
}

void readGameInput()
{
    readInput();

    if (settings.mapDebugKeys) {
        if (keyHeld(SDLK_q)) frameClock.frameBudgetMs = 200;
        if (keyHeld(SDLK_w)) frameClock.frameBudgetMs = 25;
        if (keyHeld(SDLK_e)) frameClock.frameBudgetMs = 18;
        if (keyHeld(SDLK_r)) frameClock.frameBudgetMs = 10;
        if (keyHeld(SDLK_t)) frameClock.frameBudgetMs = 2;
        if (keyHeld(SDLK_y)) game.debugAutoKill = true;
        if (keyHeld(SDLK_u)) game.debugAutoKill = false;
    }

    // The exit button reacts to the press, not the release.
    game.exitButtonHover = (input.mouseX > 750 && input.mouseY <= 21) ? 1 : 0;
    if (game.exitButtonHover == 1 && input.leftButtonDown && !input.previousLeftButtonDown) {
        game.escMenuPending = true;
        drawTarget = program.escMenuScreenshot;
        playSound(sounds.buttonClickSound);
    } else if (game.exitButtonHover != game.previousExitButtonHover && game.exitButtonHover == 1) {
        playSound(sounds.buttonHoverSound);
    }

    if (!game.escReleased && !keyHeld(SDLK_ESCAPE)) {
        game.escReleased = true;
    }
    if (keyHeld(SDLK_ESCAPE) && game.escReleased && !game.shopPending) {
        requestEscMenu(true);
    }
    if (keyHeld(SDLK_p)) {
        requestEscMenu(true);
    }

    game.focus = platform().appState();
    if (!(game.focus & SDL_APPINPUTFOCUS)) {
        requestEscMenu(false);
    }
}

void checkTimeAndBoss()
{
    game.endConditions = 0;
    if (!game.isSurvival && game.timeLeft <= 0) {
        game.endConditions = 1;
    }
    if (game.isBossMap && world.enemies[0].state == SlotState::Spent) {
        game.timeLeft = 0;
    }
}

void checkCompletion()
{
    if (game.noEnemiesAlive) {
        game.endConditions++;
    }
    if (game.endConditions == 2) {
        game.mapCompleted = true;
    }
}

void visitEscMenu()
{
    if (game.escMenuPending && !game.gameOver) {
        game.escMenuPending = false;
        game.escReleased = false;
        if (drawTarget != program.escMenuScreenshot && program.display && program.escMenuScreenshot) {
            // This frame's picture went to the shop, which opened first and
            // left it on the screen: the menu's backdrop holds an older one.
            SDL_BlitSurface(program.display, nullptr, program.escMenuScreenshot, nullptr);
            drawTarget = program.escMenuScreenshot;
        }
        if (gameHooks.escMenu && gameHooks.escMenu()) {
            game.leaveGame = true;
            program.nextScreen = Screen::MainMenuIntro;
        }
        drawTarget = program.display;
    }
}

void checkQuitAndLoss()
{
    if (game.gameOver) {
        game.leaveGame = true;
        program.nextScreen = game.isSurvival ? Screen::GameOverSurvival : Screen::GameOver;
    }
    // A confirmed quit wins over the game-over screen.
    if (program.quitRequested) {
        game.leaveGame = true;
        program.nextScreen = Screen::MainMenuIntro;
    }
}

void runGameFrame()
{
    advanceClocks();       // 1
    readGameInput();       // 2
    fire();                // 3
    aim();                 // 4
    countDownTimers();     // 5
    moveBullets();         // 6
    emitAimSparks();       // 7
    moveParticles();       // 8
    checkTimeAndBoss();    // 9a
    runSpawners();         // 9b
    moveEnemies();         // 10a
    checkCompletion();     // 10b
    moveSplatters();       // 11
    moveEmitters();        // 12
    moveExpPopups();       // 13
    checkBulletHits();     // 14
    resolveCrowding();     // 15
    updateDerivedValues(); // 16
    applyLevelGains();     // 17
    if (drawGameEnabled) {
        drawGame(); // 18
        if (program.display) {
            SDL_Flip(program.display); // 19
        }
    } else if (game.isTutorial) {
        // The script changes the game, so it runs when nothing is drawn too.
        runTutorialHook();
    }
    cannon.previousAimX = cannon.aimX; // 20
    cannon.previousAimY = cannon.aimY;
    cannon.previousAimAngle = cannon.aimAngle;
    input.previousLeftButtonDown = input.leftButtonDown;
    game.previousExitButtonHover = game.exitButtonHover;
    if (handleEvents()) { // 21
        game.leaveGame = true;
    }
    paceFrame();
    visitShop();        // 22
    playLevelUpSound(); // 23
    visitEscMenu();     // 24
    checkQuitAndLoss(); // 25
}

void gameLoop()
{
    if (!startGame()) {
        // Never the same broken map again: back to the main menu.
        program.nextScreen = Screen::MainMenuIntro;
        return;
    }
    while (!game.leaveGame) {
        runGameFrame();
    }
}
