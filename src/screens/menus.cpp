// Main menu and new-game menu.
#include "screens.h"

#include "draw.h"
#include "game.h"
#include "shell.h"

namespace {

struct MenuButton {
    short code;
    SDL_Surface **normal;
    SDL_Surface **imageSet; // hover as loaded, hover look, pressed look
    float y;
    float delay; // frames before the button starts flying in
};

const MenuButton mainMenuButtons[4] = {
    {1, &menuNewGameButton, menuNewGameButtonHover, 175, 20},
    {3, &menuSettingsButton, menuSettingsButtonHover, 275, 30},
    {4, &menuCreditsButton, menuCreditsButtonHover, 375, 40},
    {5, &menuExitButton, menuExitButtonHover, 475, 50},
};

const ButtonArea mainMenuAreas[4] = {
    {1, 250, 145, 549, 204},
    {3, 250, 245, 549, 304},
    {4, 250, 345, 549, 404},
    {5, 250, 445, 549, 504},
};

const MenuButton newGameButtons[4] = {
    {100, &menuTutorialButton, menuTutorialButtonHover, 175, 0},
    {10, &menuStagesButton, menuStagesButtonHover, 275, 0},
    {11, &menuSurvivalButton, menuSurvivalButtonHover, 375, 0},
    {12, &menuCustomMapsButton, menuCustomMapsButtonHover, 475, 0},
};

const ButtonArea newGameAreas[4] = {
    {100, 250, 145, 549, 204},
    {10, 250, 245, 549, 304},
    {11, 250, 345, 549, 404},
    {12, 250, 445, 549, 504},
};

void drawMenuBackground()
{
    drawImageTopLeft(menuBackground, 0, 0);
    drawImage(logoImage, 400, 50);
}

// Exit button or Esc: quit after a 40-frame fade to white with the music.
void beginExit(ScreenState &r)
{
    program.quitRequested = true;
    program.nextScreen = Screen::MainMenuIntro;
    r.leaving = true;
    r.clock = 120;
    Mix_FadeOutMusic(1000);
}

} // namespace

void menu(float start)
{
    ScreenState r(start);
    drawTarget = program.display; // a lost game leaves its screenshot surface as the target
    if (!Mix_PlayingMusic()) {
        startMusic(menuMusic, -1);
    }
    setCurrentMap("");

    while (!r.done) {
        beginScreenFrame();

        if (r.leaving) {
            r.clock -= 3;
            if (r.clock < 3) {
                r.done = true;
            }
        } else {
            r.clock += 1;
        }
        bool whiteFadeShown = r.clock < 120;
        setAlpha(whiteFade, whiteFadeShown ? roundHalfAway(255 - 2.125 * r.clock) : 0);

        r.hoveredItem = r.clock > 135 ? hoveredArea(mainMenuAreas, 4) : 0;
        if (r.clock > 135 && itemClicked(r)) {
            playSound(buttonClickSound);
            if (r.hoveredItem == 5) {
                beginExit(r);
            } else {
                program.nextScreen = (Screen)r.hoveredItem;
                r.done = true;
            }
        }
        playButtonSounds(r);

        if (r.clock > 135) {
            if (keyDown(SDLK_ESCAPE)) {
                playSound(buttonClickSound);
                beginExit(r);
            } else if (keyDown(SDLK_RETURN)) {
                playSound(buttonClickSound);
                program.nextScreen = Screen::NewGameMenu;
                r.done = true;
            }
        }

        drawMenuBackground();
        for (const MenuButton &n : mainMenuButtons) {
            float t = r.clock - n.delay;
            if (r.clock < n.delay + 80 && !r.leaving) {
                // Flies in from the left, overshoots to about 440 and settles at 400.
                int x = roundHalfAway(-0.15 * t * t + 19.0875 * t);
                drawImage(*n.normal, (float)(x - 167), n.y);
            } else if (r.leaving && n.code == 5) {
                drawImage(n.imageSet[0], 400, n.y);
            } else {
                drawImage(menuButtonImage(r, n.code, *n.normal, n.imageSet), 400, n.y);
            }
        }

        if (endScreenFrame(r, whiteFadeShown ? whiteFade : nullptr) && !r.leaving) {
            r.done = true;
        }
    }
}

void newGame(float start)
{
    ScreenState r(start);
    drawTarget = program.display;
    setCurrentMap("");

    while (!r.done) {
        beginScreenFrame();

        bool gameStarting = program.nextScreen == Screen::Game;
        if (!r.leaving) {
            r.clock += 1;
        } else {
            r.clock -= gameStarting ? 0.25f : 1.0f;
            if (r.clock < (gameStarting ? 0.25f : 1.0f)) {
                r.done = true;
            }
        }
        setAlpha(whiteFade, r.clock < 20 ? gameStartFadeAlpha(r.clock) : 0);

        bool inputOpen = r.clock > 20;
        r.hoveredItem = 0;
        if (inputOpen) {
            r.hoveredItem = hoveredArea(newGameAreas, 4);
            if (r.hoveredItem == 100) {
                setCurrentMap("Tutorial");
            }
            if (r.hoveredItem == 0) {
                r.hoveredItem = hoveredBackButton();
            }
        }

        if (inputOpen && itemClicked(r)) {
            playSound(buttonClickSound);
            if (r.hoveredItem == -1) {
                r.leaving = true;
                program.nextScreen = Screen::MainMenu;
                if (r.clock > 20) {
                    r.clock = 20;
                }
            } else if (r.hoveredItem == 100) {
                beginGameStart(r);
            } else {
                program.nextScreen = (Screen)r.hoveredItem;
                r.done = true;
            }
        }
        playButtonSounds(r);

        if (program.nextScreen != Screen::Game) {
            if (keyDown(SDLK_ESCAPE)) {
                if (program.nextScreen != Screen::MainMenu) {
                    playSound(buttonClickSound);
                }
                r.leaving = true;
                program.nextScreen = Screen::MainMenu;
                if (r.clock > 20) {
                    r.clock = 20;
                }
            } else if (keyDown(SDLK_RETURN) && r.clock > 20) {
                setCurrentMap("Tutorial");
                playSound(buttonClickSound);
                beginGameStart(r);
            }
        }

        drawMenuBackground();
        if (program.nextScreen != Screen::Game) {
            drawMenuButtonsLeaving(r.clock, 1);
            drawBackButton(r, true);
            for (const MenuButton &n : newGameButtons) {
                if (r.clock < 20) {
                    drawImage(*n.normal, 1000 - 30 * r.clock, n.y);
                } else {
                    drawImage(menuButtonImage(r, n.code, *n.normal, n.imageSet), 400, n.y);
                }
            }
        } else {
            drawBackButton(r, true);
            for (const MenuButton &n : newGameButtons) {
                drawImage(n.code == 100 ? n.imageSet[0] : *n.normal, 400, n.y);
            }
        }

        bool whiteFadeShown = r.clock < 20 && program.nextScreen == Screen::Game;
        if (endScreenFrame(r, whiteFadeShown ? whiteFade : nullptr)) {
            r.done = true;
        }
    }
}
