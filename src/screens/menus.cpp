// Main menu and new-game menu.
#include "screens.h"
#include "platform.h"

#include "draw.h"
#include "game.h"
#include "assets.h"
#include "core.h"

namespace {

struct MenuButton {
    short code;
    SDL_Surface **normal;
    SDL_Surface **imageSet; // hover as loaded, hover look, pressed look
    float y;
    float delay; // frames before the button starts flying in
};

const MenuButton mainMenuButtons[4] = {
    {1, &menuButtons.menuNewGameButton, menuButtons.menuNewGameButtonHover, 175, 20},
    {3, &menuButtons.menuSettingsButton, menuButtons.menuSettingsButtonHover, 275, 30},
    {4, &menuButtons.menuCreditsButton, menuButtons.menuCreditsButtonHover, 375, 40},
    {5, &menuButtons.menuExitButton, menuButtons.menuExitButtonHover, 475, 50},
};

const ButtonArea mainMenuAreas[4] = {
    {1, 250, 145, 549, 204},
    {3, 250, 245, 549, 304},
    {4, 250, 345, 549, 404},
    {5, 250, 445, 549, 504},
};

const MenuButton newGameButtons[4] = {
    {100, &menuButtons.menuTutorialButton, menuButtons.menuTutorialButtonHover, 175, 0},
    {10, &menuButtons.menuStagesButton, menuButtons.menuStagesButtonHover, 275, 0},
    {11, &menuButtons.menuSurvivalButton, menuButtons.menuSurvivalButtonHover, 375, 0},
    {12, &menuButtons.menuCustomMapsButton, menuButtons.menuCustomMapsButtonHover, 475, 0},
};

const ButtonArea newGameAreas[4] = {
    {100, 250, 145, 549, 204},
    {10, 250, 245, 549, 304},
    {11, 250, 345, 549, 404},
    {12, 250, 445, 549, 504},
};

void drawMenuBackground()
{
    drawImageTopLeft(menuImages.menuBackground, 0, 0);
    drawImage(menuImages.logoImage, 400, 50);
}

// Exit button or Esc: quit after a 40-frame fade to white with the music.
void beginExit(ScreenState &r)
{
    program.quitRequested = true;
    r.next = Screen::MainMenuIntro;
    r.leaving = true;
    r.clock = 120;
    platform().fadeOutMusic(1000);
}

} // namespace

Screen menu(float start)
{
    ScreenState r(start, Screen::MainMenu);
    if (!platform().musicPlaying()) {
        startMusic(music.menuMusic, -1);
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
        setAlpha(menuImages.whiteFade, whiteFadeShown ? roundHalfAway(255 - 2.125 * r.clock) : 0);

        r.hoveredItem = r.clock > 135 ? hoveredArea(mainMenuAreas, 4) : 0;
        if (r.clock > 135 && itemClicked(r)) {
            playSound(sounds.buttonClickSound);
            if (r.hoveredItem == 5) {
                beginExit(r);
            } else {
                r.next = (Screen)r.hoveredItem;
                r.done = true;
            }
        }
        playButtonSounds(r);

        if (r.clock > 135) {
            if (keyDown(SDLK_ESCAPE)) {
                playSound(sounds.buttonClickSound);
                beginExit(r);
            } else if (keyDown(SDLK_RETURN)) {
                playSound(sounds.buttonClickSound);
                r.next = Screen::NewGameMenu;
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

        if (endScreenFrame(r, whiteFadeShown ? menuImages.whiteFade : nullptr) && !r.leaving) {
            r.done = true;
        }
    }
    return r.next;
}

Screen newGame(float start)
{
    ScreenState r(start, Screen::NewGameMenu);
    setCurrentMap("");

    while (!r.done) {
        beginScreenFrame();

        bool gameStarting = r.next == Screen::Game;
        if (!r.leaving) {
            r.clock += 1;
        } else {
            r.clock -= gameStarting ? 0.25f : 1.0f;
            if (r.clock < (gameStarting ? 0.25f : 1.0f)) {
                r.done = true;
            }
        }
        setAlpha(menuImages.whiteFade, r.clock < 20 ? gameStartFadeAlpha(r.clock) : 0);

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
            playSound(sounds.buttonClickSound);
            if (r.hoveredItem == -1) {
                r.leaving = true;
                r.next = Screen::MainMenu;
                if (r.clock > 20) {
                    r.clock = 20;
                }
            } else if (r.hoveredItem == 100) {
                beginGameStart(r);
            } else {
                r.next = (Screen)r.hoveredItem;
                r.done = true;
            }
        }
        playButtonSounds(r);

        if (r.next != Screen::Game) {
            if (keyDown(SDLK_ESCAPE)) {
                if (r.next != Screen::MainMenu) {
                    playSound(sounds.buttonClickSound);
                }
                r.leaving = true;
                r.next = Screen::MainMenu;
                if (r.clock > 20) {
                    r.clock = 20;
                }
            } else if (keyDown(SDLK_RETURN) && r.clock > 20) {
                setCurrentMap("Tutorial");
                playSound(sounds.buttonClickSound);
                beginGameStart(r);
            }
        }

        drawMenuBackground();
        if (r.next != Screen::Game) {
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

        bool whiteFadeShown = r.clock < 20 && r.next == Screen::Game;
        if (endScreenFrame(r, whiteFadeShown ? menuImages.whiteFade : nullptr)) {
            r.done = true;
        }
    }
    return r.next;
}
