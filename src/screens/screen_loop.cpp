// The screen loop that every menu and overlay shares: input, hover and the
// release click, button sounds and pictures, the cursor, fades and the end
// of a frame.
#include "screens.h"

#include "draw.h"
#include "game.h"
#include "platform.h"
#include "settings.h"
#include "assets.h"
#include "core.h"

void beginScreenFrame()
{
    frameClock.frameStartTicks = platform().ticks();
    readInput();
}

bool mouseInside(int x1, int y1, int x2, int y2)
{
    return input.mouseX > x1 && input.mouseX <= x2 && input.mouseY > y1 && input.mouseY <= y2;
}

short hoveredArea(const ButtonArea *areas, int count)
{
    for (int n = 0; n < count; n++) {
        const ButtonArea &a = areas[n];
        if (mouseInside(a.x1, a.y1, a.x2, a.y2)) {
            return a.code;
        }
    }
    return 0;
}

void advanceScreenClock(ScreenState &state)
{
    if (!state.leaving) {
        state.clock += 1;
        return;
    }
    state.clock -= 1;
    if (state.clock < 1) {
        state.done = true;
    }
}

short hoveredBackButton()
{
    return input.mouseX <= 149 && input.mouseY > 550 ? -1 : 0;
}

bool itemClicked(const ScreenState &state)
{
    return state.hoveredItem != 0 && input.previousLeftButtonDown && !input.leftButtonDown;
}

void playButtonSounds(const ScreenState &state, bool withPressSound)
{
    if (state.hoveredItem == 0) {
        return;
    }
    if (withPressSound && input.leftButtonDown && !input.previousLeftButtonDown) {
        playSound(sounds.buttonPressSound);
    } else if (state.hoveredItem != state.previousHoveredItem) {
        playSound(input.leftButtonDown ? sounds.buttonPressSound : sounds.buttonHoverSound);
    }
}

bool keyDown(SDLKey key)
{
    return input.keyState && input.keyState[key];
}

SDL_Surface *buttonImage(const ScreenState &state, short code, SDL_Surface *normal, SDL_Surface *hover,
                         SDL_Surface *pressed)
{
    if (state.hoveredItem != code) {
        return normal;
    }
    return input.previousLeftButtonDown ? pressed : hover;
}

SDL_Surface *menuButtonImage(const ScreenState &state, short code, SDL_Surface *normal, SDL_Surface *const imageSet[3])
{
    return buttonImage(state, code, normal, imageSet[1], imageSet[2]);
}

SDL_Surface *otherButtonImage(const ScreenState &state, short code, SDL_Surface *const imageSet[3])
{
    return buttonImage(state, code, imageSet[0], imageSet[1], imageSet[2]);
}

void setAlpha(SDL_Surface *surface, int alpha)
{
    if (surface) {
        SDL_SetAlpha(surface, SDL_SRCALPHA, (Uint8)(alpha & 0xFF));
    }
}

void drawFpsAndCursor()
{
    if (fpsDisplay() == FpsDisplay::Everywhere) {
        drawSlotNumber(frameClock.fps, FpsSlot);
    }
    drawPointer(menuImages.menuCursor, (float)(input.mouseX - 1), (float)(input.mouseY - 1), false);
}

bool flipAndPace(ScreenState &state)
{
    flipDisplay();
    input.previousLeftButtonDown = input.leftButtonDown;
    state.previousHoveredItem = state.hoveredItem;
    bool quit = handleEvents();
    if (quit) {
        state.next = Screen::MainMenuIntro;
    }
    paceFrame();
    return quit;
}

bool endScreenFrame(ScreenState &state, SDL_Surface *fade)
{
    drawFpsAndCursor();
    if (fade) {
        drawImageTopLeft(fade, 0, 0);
    }
    return flipAndPace(state);
}

// ------------------------------------------------------------ the runner

short ScreenSteps::hover()
{
    short item = hoveredArea(buttonAreas, buttonAreaCount);
    if (item == 0 && backButton) {
        item = hoveredBackButton();
    }
    return item;
}

void runScreen(ScreenSteps &screen)
{
    ScreenState &state = screen.state;
    while (!state.done) {
        beginScreenFrame();
        screen.update();
        bool open = screen.inputOpen();
        if (open) {
            state.hoveredItem = screen.hover();
            screen.pointer();
        } else if (!screen.hoverKeptWhileClosed) {
            state.hoveredItem = 0;
        }
        if (open && itemClicked(state)) {
            playSound(sounds.buttonClickSound);
            screen.clicked(state.hoveredItem);
        }
        playButtonSounds(state, screen.pressSounds());
        screen.presses();
        screen.keys();
        bool quit;
        {
            DrawingInto frame(screen.frameTarget());
            screen.draw();
            quit = screen.ownFrameEnd ? flipAndPace(state) : endScreenFrame(state, screen.fade());
        }
        if (quit) {
            screen.quit();
        }
        screen.afterFrame();
    }
}

// ------------------------------------------------------------- esc menu

bool EscMenuKey::check()
{
    if (!keyDown(SDLK_ESCAPE)) {
        latch = true;
        return false;
    }
    if (!latch) {
        return false;
    }
    playSound(sounds.buttonClickSound);
    requested = true;
    return true;
}

SDL_Surface *EscMenuKey::frameTarget() const
{
    return requested ? program.escMenuScreenshot : program.display;
}

EscMenuOutcome EscMenuKey::openIfAsked()
{
    if (!requested) {
        return EscMenuOutcome::NotAsked;
    }
    requested = false;
    latch = false;
    bool toMainMenu = escMenu();
    if (program.quitRequested) {
        return EscMenuOutcome::Quit;
    }
    return toMainMenu ? EscMenuOutcome::MainMenu : EscMenuOutcome::Continue;
}

// ------------------------------------------------------ submenu transitions

void drawMenuButtonsLeaving(float clock, Screen opener)
{
    if (clock >= 20) {
        return;
    }
    float x = 400 - 30 * clock;
    drawImage(opener == Screen::NewGameMenu ? menuButtons.menuNewGameButtonHover[0] : menuButtons.menuNewGameButton, x,
              175);
    drawImage(opener == Screen::Settings ? menuButtons.menuSettingsButtonHover[0] : menuButtons.menuSettingsButton, x,
              275);
    drawImage(opener == Screen::Credits ? menuButtons.menuCreditsButtonHover[0] : menuButtons.menuCreditsButton, x,
              375);
    drawImage(menuButtons.menuExitButton, x, 475);
}

void drawBackButton(const ScreenState &state, bool rises)
{
    if (state.leaving && state.next == Screen::Game) {
        drawImage(buttons.backButton[0], 75, 1375 - 40 * state.clock);
    } else if (rises && state.clock < 20) {
        drawImage(buttons.backButton[0], 75, 775 - 10 * state.clock);
    } else {
        drawImage(otherButtonImage(state, -1, buttons.backButton), 75, 575);
    }
}

void closeSubmenu(ScreenState &state, Screen to)
{
    state.leaving = true;
    state.next = to;
    if (state.clock > 20) {
        state.clock = 20;
    }
}

void beginGameStart(ScreenState &state)
{
    state.next = Screen::Game;
    state.leaving = true;
    state.clock = 20;
    platform().fadeOutMusic(2000);
}

int gameStartFadeAlpha(float clock)
{
    return roundHalfAway(255 - 12.75 * clock);
}
