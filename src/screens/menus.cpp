// Main menu and new-game menu.
#include "screens.h"
#include "platform.h"

#include "draw.h"
#include "game.h"
#include "assets.h"
#include "core.h"

namespace
{

enum class MainMenuItem : short { NewGame = 1, Settings = 3, Credits = 4, Exit = 5 };
enum class NewGameItem : short { Tutorial = 100, Stages = 10, Survival = 11, CustomMaps = 12 };

struct MenuButton {
    short item;
    SDL_Surface **normal;
    SDL_Surface **imageSet; // hover as loaded, hover look, pressed look
    float y;
    float delay; // frames before the button starts flying in
};

const MenuButton mainMenuButtons[4] = {
    {(short)MainMenuItem::NewGame, &menuButtons.menuNewGameButton, menuButtons.menuNewGameButtonHover, 175, 20},
    {(short)MainMenuItem::Settings, &menuButtons.menuSettingsButton, menuButtons.menuSettingsButtonHover, 275, 30},
    {(short)MainMenuItem::Credits, &menuButtons.menuCreditsButton, menuButtons.menuCreditsButtonHover, 375, 40},
    {(short)MainMenuItem::Exit, &menuButtons.menuExitButton, menuButtons.menuExitButtonHover, 475, 50},
};

const ButtonArea mainMenuAreas[4] = {
    {(short)MainMenuItem::NewGame, 250, 145, 549, 204},
    {(short)MainMenuItem::Settings, 250, 245, 549, 304},
    {(short)MainMenuItem::Credits, 250, 345, 549, 404},
    {(short)MainMenuItem::Exit, 250, 445, 549, 504},
};

const MenuButton newGameButtons[4] = {
    {(short)NewGameItem::Tutorial, &menuButtons.menuTutorialButton, menuButtons.menuTutorialButtonHover, 175, 0},
    {(short)NewGameItem::Stages, &menuButtons.menuStagesButton, menuButtons.menuStagesButtonHover, 275, 0},
    {(short)NewGameItem::Survival, &menuButtons.menuSurvivalButton, menuButtons.menuSurvivalButtonHover, 375, 0},
    {(short)NewGameItem::CustomMaps, &menuButtons.menuCustomMapsButton, menuButtons.menuCustomMapsButtonHover, 475, 0},
};

const ButtonArea newGameAreas[4] = {
    {(short)NewGameItem::Tutorial, 250, 145, 549, 204},
    {(short)NewGameItem::Stages, 250, 245, 549, 304},
    {(short)NewGameItem::Survival, 250, 345, 549, 404},
    {(short)NewGameItem::CustomMaps, 250, 445, 549, 504},
};

void drawMenuBackground()
{
    drawImageTopLeft(menuImages.menuBackground, 0, 0);
    drawImage(menuImages.logoImage, 400, 50);
}

class MainMenu : public ScreenSteps
{
public:
    explicit MainMenu(float start) : ScreenSteps(start, Screen::MainMenu)
    {
        buttonAreas = mainMenuAreas;
        buttonAreaCount = 4;
    }

private:
    bool whiteFadeShown = false;

    // Exit button or Esc: quit after a 40-frame fade to white with the music.
    void beginExit()
    {
        program.quitRequested = true;
        state.next = Screen::MainMenuIntro;
        state.leaving = true;
        state.clock = 120;
        platform().fadeOutMusic(1000);
    }

    void update() override
    {
        if (state.leaving) {
            state.clock -= 3;
            if (state.clock < 3) {
                state.done = true;
            }
        } else {
            state.clock += 1;
        }
        whiteFadeShown = state.clock < 120;
        setAlpha(menuImages.whiteFade, whiteFadeShown ? roundHalfAway(255 - 2.125 * state.clock) : 0);
    }

    bool inputOpen() const override { return state.clock > 135; }

    void clicked(short item) override
    {
        switch ((MainMenuItem)item) {
        case MainMenuItem::Exit:
            beginExit();
            return;
        case MainMenuItem::NewGame:
            state.next = Screen::NewGameMenu;
            break;
        case MainMenuItem::Settings:
            state.next = Screen::Settings;
            break;
        case MainMenuItem::Credits:
            state.next = Screen::Credits;
            break;
        }
        state.done = true;
    }

    void keys() override
    {
        if (state.clock <= 135) {
            return;
        }
        if (keyDown(SDLK_ESCAPE)) {
            playSound(sounds.buttonClickSound);
            beginExit();
        } else if (keyDown(SDLK_RETURN)) {
            playSound(sounds.buttonClickSound);
            state.next = Screen::NewGameMenu;
            state.done = true;
        }
    }

    void draw() override
    {
        drawMenuBackground();
        for (const MenuButton &n : mainMenuButtons) {
            float t = state.clock - n.delay;
            if (state.clock < n.delay + 80 && !state.leaving) {
                // Flies in from the left, overshoots to about 440 and settles at 400.
                int x = roundHalfAway(-0.15 * t * t + 19.0875 * t);
                drawImage(*n.normal, (float)(x - 167), n.y);
            } else if (state.leaving && n.item == (short)MainMenuItem::Exit) {
                drawImage(n.imageSet[0], 400, n.y);
            } else {
                drawImage(menuButtonImage(state, n.item, *n.normal, n.imageSet), 400, n.y);
            }
        }
    }

    SDL_Surface *fade() const override { return whiteFadeShown ? menuImages.whiteFade : nullptr; }

    // While the exit fade runs it plays out.
    void quit() override
    {
        if (!state.leaving) {
            state.done = true;
        }
    }
};

class NewGameMenu : public ScreenSteps
{
public:
    explicit NewGameMenu(float start) : ScreenSteps(start, Screen::NewGameMenu)
    {
        buttonAreas = newGameAreas;
        buttonAreaCount = 4;
        backButton = true;
    }

private:
    bool gameStarting() const { return state.next == Screen::Game; }

    void backToMainMenu() { closeSubmenu(state, Screen::MainMenu); }

    void update() override
    {
        if (!state.leaving) {
            state.clock += 1;
        } else {
            float step = gameStarting() ? 0.25f : 1.0f;
            state.clock -= step;
            if (state.clock < step) {
                state.done = true;
            }
        }
        setAlpha(menuImages.whiteFade, state.clock < 20 ? gameStartFadeAlpha(state.clock) : 0);
    }

    bool inputOpen() const override { return state.clock > 20; }

    // The tutorial is the map while its button is under the pointer.
    short hover() override
    {
        short item = ScreenSteps::hover();
        if (item == (short)NewGameItem::Tutorial) {
            setCurrentMap("Tutorial");
        }
        return item;
    }

    void clicked(short item) override
    {
        if (item == backButtonItem) {
            backToMainMenu();
            return;
        }
        switch ((NewGameItem)item) {
        case NewGameItem::Tutorial:
            beginGameStart(state);
            return;
        case NewGameItem::Stages:
            state.next = Screen::StageSelect;
            break;
        case NewGameItem::Survival:
            state.next = Screen::SurvivalSelect;
            break;
        case NewGameItem::CustomMaps:
            state.next = Screen::CustomMaps;
            break;
        }
        state.done = true;
    }

    void keys() override
    {
        if (gameStarting()) {
            return;
        }
        if (keyDown(SDLK_ESCAPE)) {
            if (state.next != Screen::MainMenu) {
                playSound(sounds.buttonClickSound);
            }
            backToMainMenu();
        } else if (keyDown(SDLK_RETURN) && state.clock > 20) {
            setCurrentMap("Tutorial");
            playSound(sounds.buttonClickSound);
            beginGameStart(state);
        }
    }

    void draw() override
    {
        drawMenuBackground();
        if (!gameStarting()) {
            drawMenuButtonsLeaving(state.clock, Screen::NewGameMenu);
            drawBackButton(state, true);
            for (const MenuButton &n : newGameButtons) {
                if (state.clock < 20) {
                    drawImage(*n.normal, 1000 - 30 * state.clock, n.y);
                } else {
                    drawImage(menuButtonImage(state, n.item, *n.normal, n.imageSet), 400, n.y);
                }
            }
        } else {
            drawBackButton(state, true);
            for (const MenuButton &n : newGameButtons) {
                drawImage(n.item == (short)NewGameItem::Tutorial ? n.imageSet[0] : *n.normal, 400, n.y);
            }
        }
    }

    SDL_Surface *fade() const override { return state.clock < 20 && gameStarting() ? menuImages.whiteFade : nullptr; }
};

} // namespace

Screen menu(float start)
{
    if (!platform().musicPlaying()) {
        startMusic(music.menuMusic, -1);
    }
    setCurrentMap("");
    MainMenu screen(start);
    runScreen(screen);
    return screen.state.next;
}

Screen newGame(float start)
{
    setCurrentMap("");
    NewGameMenu screen(start);
    runScreen(screen);
    return screen.state.next;
}
