// The esc menu overlay: continue, or leave to the main menu through white.
#include "screens.h"
#include "platform.h"

#include "draw.h"
#include "assets.h"
#include "core.h"

namespace
{

enum class EscMenuItem : short { Continue = 1, MainMenu = 2 };

// A button has one lit look, for the hover and the press alike.
const PointerArea escButtonArea = {-150, -22, 148, 20};
const Button escMenuButtons[2] = {
    {(short)EscMenuItem::Continue,
     400,
     261,
     escButtonArea,
     {&escMenuImages.escContinueButton, &escMenuImages.escContinueButtonHover, &escMenuImages.escContinueButtonHover}},
    {(short)EscMenuItem::MainMenu,
     400,
     339,
     escButtonArea,
     {&escMenuImages.escMainMenuButton, &escMenuImages.escMainMenuButtonHover, &escMenuImages.escMainMenuButtonHover}},
};

// Counts down from -1 while open; leaving to the main menu runs a white fade
// from 40 down to below 1.
class EscMenu : public ScreenSteps
{
public:
    EscMenu() : ScreenSteps(-1)
    {
        buttonTable = escMenuButtons;
        buttonCount = 2;
        hoverKeptWhileClosed = true; // the chosen button stays lit through the fade
        choicesTaped = true;
    }

    bool toMainMenu() const { return state.hoveredItem != (short)EscMenuItem::Continue; }

private:
    bool keyLatch = false; // over Esc and Enter: the key that opened the menu must be let go first
    bool esc = false, enter = false;

    void leaveToMainMenu()
    {
        state.leaving = true;
        state.clock = 40;
        platform().fadeOutMusic(1000);
    }

    void update() override
    {
        esc = keyDown(SDLK_ESCAPE);
        enter = keyDown(SDLK_RETURN);
        if (!keyLatch && !esc && !enter) {
            keyLatch = true;
        }
        state.clock -= 1;
        if (state.leaving && state.clock < 1) {
            state.done = true;
        }
        setAlpha(menuImages.whiteFade, state.clock > -1 ? 255 - roundHalfAway(6.375 * state.clock) : 0);
    }

    bool inputOpen() const override { return state.clock < -1; }
    bool pressSounds() const override { return inputOpen(); }

    void clicked(short item) override { choice(item); }

    void choose(short item) override
    {
        if (item == (short)EscMenuItem::Continue) {
            state.hoveredItem = item;
            state.done = true;
        } else if (item == (short)EscMenuItem::MainMenu) {
            state.hoveredItem = item;
            leaveToMainMenu();
        }
    }

    // Esc continues, Enter leaves to the main menu.
    void keys() override
    {
        if (!keyLatch || state.clock >= -1 || choicesFromTape()) {
            return;
        }
        if (esc) {
            playSound(sounds.buttonClickSound);
            choice((short)EscMenuItem::Continue);
        } else if (enter) {
            playSound(sounds.buttonClickSound);
            choice((short)EscMenuItem::MainMenu);
        }
    }

    void draw() override
    {
        drawImageTopLeft(program.escMenuScreenshot, 0, 0);
        for (const Button &button : escMenuButtons) {
            drawButton(state, button); // the chosen one stays lit through the fade
        }
    }

    SDL_Surface *fade() const override { return state.clock > -1 ? menuImages.whiteFade : nullptr; }
};

} // namespace

bool escMenu()
{
    if (!replaySeeking()) {
        // The caller's last frame is the backdrop: darken it once and put
        // the panel on it.
        DrawingInto backdrop(program.escMenuScreenshot);
        setAlpha(menuImages.blackFade, 200);
        drawImageTopLeft(menuImages.blackFade, 0, 0);
        drawImage(escMenuImages.escMenuPanel, 400, 300);
        drawImage(escMenuImages.escMenuTitle, 400, 50);
    }
    EscMenu menu; // its frames go to the screen, also when opened inside a game's frame
    runScreen(menu);
    if (!menu.toMainMenu()) {
        return false;
    }
    platform().haltMusic();
    return true;
}
