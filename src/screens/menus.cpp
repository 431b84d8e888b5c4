// Main menu and new-game menu.
#include "screens.h"
#include "platform.h"

#include "draw.h"
#include "game.h"
#include "assets.h"
#include "core.h"

#include <algorithm>

namespace
{

// The buttons that open a screen answer as its code.
enum class MainMenuItem : short {
    NewGame = (short)Screen::NewGameMenu,
    Settings = (short)Screen::Settings,
    Credits = (short)Screen::Credits,
    Exit = 5,
    Replays = (short)Screen::Replays,
};
enum class NewGameItem : short {
    Tutorial = (short)Screen::Game,
    Stages = (short)Screen::StageSelect,
    Survival = (short)Screen::SurvivalSelect,
    CustomMaps = (short)Screen::CustomMaps,
};

// A 300 x 60 menu button takes the pointer over all of its picture but its
// left column and top row.
const PointerArea menuButtonArea = {-150, -30, 149, 29};

const Button mainMenuButtons[4] = {
    {(short)MainMenuItem::NewGame, 400, 175, menuButtonArea,
     menuPictures(menuButtons.menuNewGameButton, menuButtons.menuNewGameButtonHover)},
    {(short)MainMenuItem::Settings, 400, 275, menuButtonArea,
     menuPictures(menuButtons.menuSettingsButton, menuButtons.menuSettingsButtonHover)},
    {(short)MainMenuItem::Credits, 400, 375, menuButtonArea,
     menuPictures(menuButtons.menuCreditsButton, menuButtons.menuCreditsButtonHover)},
    {(short)MainMenuItem::Exit, 400, 475, menuButtonArea,
     menuPictures(menuButtons.menuExitButton, menuButtons.menuExitButtonHover)},
};

// The way to the recorded games: small, in the corner the four leave free,
// so none of them moves.
const Button replaysButton = {
    (short)MainMenuItem::Replays, 725, 575, {-74, -25, farSide, farSide}, pictureSet(replayImages.replaysButton)};
// What the main menu's pointer answers to: the four, then the corner.
const Button mainMenuTable[5] = {mainMenuButtons[0], mainMenuButtons[1], mainMenuButtons[2], mainMenuButtons[3],
                                 replaysButton};

const Button newGameButtons[4] = {
    {(short)NewGameItem::Tutorial, 400, 175, menuButtonArea,
     menuPictures(menuButtons.menuTutorialButton, menuButtons.menuTutorialButtonHover)},
    {(short)NewGameItem::Stages, 400, 275, menuButtonArea,
     menuPictures(menuButtons.menuStagesButton, menuButtons.menuStagesButtonHover)},
    {(short)NewGameItem::Survival, 400, 375, menuButtonArea,
     menuPictures(menuButtons.menuSurvivalButton, menuButtons.menuSurvivalButtonHover)},
    {(short)NewGameItem::CustomMaps, 400, 475, menuButtonArea,
     menuPictures(menuButtons.menuCustomMapsButton, menuButtons.menuCustomMapsButtonHover)},
};

// How a menu's column of buttons stands in a frame.
struct ColumnShown {
    const ScreenState *menu = nullptr; // the menu's own frame: hover and pressed looks by its state
    bool fliesIn = false;              // the main menu's intro: each button flies in on its own
    float shift = 0;                   // the column moved right from its places
    short chosen = 0;                  // the item in its chosen look
};

// The one drawing of a menu's buttons: the menu's own frames, the
// submenus they open, and the still behind the hiscore table.
void drawColumn(const Button (&column)[4], const ColumnShown &shown)
{
    for (int k = 0; k < 4; k++) {
        const Button &button = column[k];
        const ScreenState *menu = shown.menu;
        float start = (float)(20 + 10 * k); // frames before the button starts flying in
        if (shown.fliesIn && menu->clock < start + 80 && !menu->leaving) {
            // Flies in from the left, overshoots by about 40 and settles on its place.
            float t = menu->clock - start;
            int x = roundHalfAway(-0.15 * t * t + 19.0875 * t);
            drawImage(loaded(button.pictures.normal), (float)(x - 567 + button.x), (float)button.y);
        } else if (button.item == shown.chosen) {
            drawImage(loaded(button.pictures.chosen), (float)button.x + shown.shift, (float)button.y);
        } else if (menu) {
            drawButton(*menu, button, shown.shift);
        } else {
            drawImage(loaded(button.pictures.normal), (float)button.x + shown.shift, (float)button.y);
        }
    }
}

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
        buttonTable = mainMenuTable;
        buttonCount = 5;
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
        if (item == (short)MainMenuItem::Exit) {
            beginExit();
            return;
        }
        state.next = (Screen)item;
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
        ColumnShown shown;
        shown.menu = &state;
        shown.fliesIn = true;
        shown.chosen = state.leaving ? (short)MainMenuItem::Exit : 0;
        drawColumn(mainMenuButtons, shown);
        drawReplaysButton();
    }

    // Rises from below once the four have settled.
    void drawReplaysButton() const
    {
        const Button &button = replaysButton;
        float rise = state.leaving ? 0 : 135 - state.clock;
        if (rise > 0) {
            drawImage(loaded(button.pictures.normal), (float)button.x, (float)button.y + std::min(rise, 20.0f) * 5);
        } else {
            drawButton(state, button);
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
        buttonTable = newGameButtons;
        buttonCount = 4;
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
        if (item == (short)NewGameItem::Tutorial) {
            beginGameStart(state);
            return;
        }
        state.next = (Screen)item;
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
        ColumnShown shown;
        if (gameStarting()) {
            shown.chosen = (short)NewGameItem::Tutorial;
        } else {
            drawMenuButtonsLeaving(state.clock, Screen::NewGameMenu);
            if (state.clock < 20) {
                shown.shift = 600 - 30 * state.clock; // in from the right
            } else {
                shown.menu = &state;
            }
        }
        drawBackButton(state, true);
        drawColumn(newGameButtons, shown);
    }

    SDL_Surface *fade() const override { return state.clock < 20 && gameStarting() ? menuImages.whiteFade : nullptr; }
};

} // namespace

void drawMenuButtonsLeaving(float clock, Screen opener)
{
    if (clock >= 20) {
        return;
    }
    ColumnShown shown;
    shown.shift = -30 * clock;
    shown.chosen = (short)opener;
    drawColumn(mainMenuButtons, shown);
}

void drawNewGameButtonsLeaving(float clock, Screen opener)
{
    ColumnShown shown;
    shown.shift = -30 * clock;
    shown.chosen = (short)opener;
    drawColumn(newGameButtons, shown);
}

void drawMainMenuButtonsAtRest()
{
    drawColumn(mainMenuButtons, ColumnShown());
}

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
