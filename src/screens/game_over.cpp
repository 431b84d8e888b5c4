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

#include <cstdlib>
#include <ctime>

namespace
{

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
        statsImages.gameOverTitle = rotateSmooth(image, angle, 1.0);
        SDL_FreeSurface(image);
    }
}

class GameOverScreen : public ScreenSteps
{
public:
    explicit GameOverScreen(bool survivalGame)
        : ScreenSteps(0, survivalGame ? Screen::GameOverSurvival : Screen::GameOver)
    {
        state.next = survivalGame ? Screen::StatsSurvival : Screen::Stats;
        ownFrameEnd = true;
        rebuildGameOverTitle();
        titleX = (float)(300 + rand() % 200);
        titleY = (float)(75 + rand() % 50);
        spotlightX = (float)(currentMatch().game.groundBreakX - 650);
    }

private:
    EscMenuKey escMenuKey;
    float titleX = 0, titleY = 0, spotlightX = 0;
    bool spotlightGrows = false;

    void update() override
    {
        state.clock += 1;
        if (state.clock > 200) {
            state.done = true;
        }
        setAlpha(menuImages.whiteFade,
                 state.clock > 160 && state.clock < 200 ? roundHalfAway(6.375 * state.clock - 1020) : 255);
        spotlightGrows = state.clock > 20 && state.clock < 40;
        setAlpha(statsImages.gameOverSpotlight, spotlightGrows ? roundHalfAway(6.4 * state.clock - 128) : 128);
        if (state.clock == 40) {
            // From now on the darkening is part of the still.
            DrawingInto still(program.screenshot);
            drawImageTopLeft(statsImages.gameOverSpotlight, spotlightX, 0);
        }
    }

    bool inputOpen() const override { return false; }

    void keys() override
    {
        escMenuKey.check();
        if (state.clock == 80) {
            playSound(sounds.gameOverHitSound);
        }
    }

    SDL_Surface *frameTarget() const override { return escMenuKey.frameTarget(); }

    // No cursor: the game's own was the last.
    void draw() override
    {
        drawImageTopLeft(program.screenshot, 0, 0);
        if (state.clock > 80) {
            drawImage(statsImages.gameOverTitle, titleX, titleY);
        }
        if (fpsDisplay() == FpsDisplay::Everywhere) {
            drawSlotNumber(frameClock.fps, FpsSlot);
        }
        if (spotlightGrows) {
            drawImageTopLeft(statsImages.gameOverSpotlight, spotlightX, 0);
        }
        if (state.clock > 160) {
            drawImageTopLeft(menuImages.whiteFade, 0, 0);
        }
    }

    void afterFrame() override
    {
        EscMenuOutcome outcome = escMenuKey.openIfAsked();
        if (outcome == EscMenuOutcome::MainMenu || outcome == EscMenuOutcome::Quit) {
            state.done = true;
            state.next = Screen::MainMenuIntro;
        }
    }
};

} // namespace

Screen gameOverScreen(bool survivalGame)
{
    platform().haltMusic();
    playSound(sounds.endBassSound);
    srand((unsigned)time(nullptr));
    GameOverScreen screen(survivalGame);
    runScreen(screen);
    return screen.state.next;
}
