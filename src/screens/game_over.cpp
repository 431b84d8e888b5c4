// Game over: the last frame of the lost game darkens around the place where
// the ground broke, the tilted title lands on it with a hit, and everything
// fades to white (201 frames, about five seconds).
#include "screens.h"

#include "draw.h"
#include "game.h"
#include "platform.h"
#include "settings.h"
#include "assets.h"
#include "core.h"

#include <SDL_rotozoom.h>

#include <cstdlib>
#include <ctime>

namespace {

// A fresh tilt every time, 7 to 12 degrees either way, never upright.
void rebuildGameOverTitle()
{
    if (statsImages.gameOverTitle) {
        SDL_FreeSurface(statsImages.gameOverTitle);
        statsImages.gameOverTitle = nullptr;
    }
    SDL_Surface *image = loadPngAlpha("images/game_over.png");
    int r = rand() % 11;
    float angle = 7.0f + (float)r / 2.0f;
    if (rand() % 2 != 0) {
        angle = -angle;
    }
    if (image) {
        statsImages.gameOverTitle = rotozoomSurface(image, angle, 1.0, SMOOTHING_ON);
        SDL_FreeSurface(image);
    }
}

} // namespace

void gameOverScreen(bool survivalGame)
{
    ScreenState r(0);
    bool escLatch = false; // Esc counts only once it has been seen up
    bool escMenuRequested = false;

    platform().haltMusic();
    playSound(sounds.endBassSound);
    srand((unsigned)time(nullptr));
    program.nextScreen = survivalGame ? Screen::StatsSurvival : Screen::Stats;
    drawTarget = program.display;
    rebuildGameOverTitle();
    float titleX = (float)(300 + rand() % 200);
    float titleY = (float)(75 + rand() % 50);
    float spotlightX = (float)(currentMatch().game.groundBreakX - 650);

    while (!r.done) {
        beginScreenFrame();

        r.clock += 1;
        if (r.clock > 200) {
            r.done = true;
        }
        setAlpha(menuImages.whiteFade, r.clock > 160 && r.clock < 200 ? roundHalfAway(6.375 * r.clock - 1020) : 255);
        bool spotlightGrows = r.clock > 20 && r.clock < 40;
        setAlpha(statsImages.gameOverSpotlight, spotlightGrows ? roundHalfAway(6.4 * r.clock - 128) : 128);

        if (r.clock == 40) {
            // From now on the darkening is part of the still.
            drawTarget = program.screenshot;
            drawImageTopLeft(statsImages.gameOverSpotlight, spotlightX, 0);
            drawTarget = program.display;
        }

        if (!keyDown(SDLK_ESCAPE)) {
            escLatch = true;
        } else if (escLatch) {
            playSound(sounds.buttonClickSound);
            escMenuRequested = true;
            drawTarget = program.escMenuScreenshot;
        }

        if (r.clock == 80) {
            playSound(sounds.gameOverHitSound);
        }

        drawImageTopLeft(program.screenshot, 0, 0);
        if (r.clock > 80) {
            drawImage(statsImages.gameOverTitle, titleX, titleY);
        }
        if (fpsDisplay() == FpsDisplay::Everywhere) {
            drawSlotNumber(frameClock.fps, FpsSlot);
        }
        if (spotlightGrows) {
            drawImageTopLeft(statsImages.gameOverSpotlight, spotlightX, 0);
        }
        if (r.clock > 160) {
            drawImageTopLeft(menuImages.whiteFade, 0, 0);
        }

        if (flipAndPace(r)) {
            r.done = true;
        }

        if (escMenuRequested) {
            escMenuRequested = false;
            escLatch = false;
            if (escMenu()) {
                r.done = true;
                program.nextScreen = Screen::MainMenuIntro;
            }
            if (program.quitRequested) {
                r.done = true;
                program.nextScreen = Screen::MainMenuIntro;
            }
        }
    }
    drawTarget = program.display;
}
