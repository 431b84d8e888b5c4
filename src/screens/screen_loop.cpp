// The screen loop that every menu and overlay shares: input, whose press
// the button is, hover and the release click, button sounds and pictures,
// the cursor, fades and the end of a frame.
#include "screens.h"

#include "draw.h"
#include "game.h"
#include "platform.h"
#include "settings.h"
#include "assets.h"
#include "core.h"

// ------------------------------------------------------------- presses

namespace
{

// Whose press the left button is under. Only the samples count, so a
// replay's tape gives the same answer.
struct PressOwner {
    bool lastDown = false; // the button at the last sample anyone took
    bool own = false;      // the press now held, or last let go, went down on this screen
};
PressOwner press;

} // namespace

void startOwnPresses()
{
    press.lastDown = input.leftButtonDown;
    press.own = false;
}

static void notePress()
{
    if (input.leftButtonDown && !press.lastDown) {
        press.own = true;
    }
    press.lastDown = input.leftButtonDown;
}

bool pressBegan()
{
    return input.leftButtonDown && press.own && !input.previousLeftButtonDown;
}

bool ownPressHeld()
{
    return input.leftButtonDown && press.own;
}

bool ownPressWasHeld()
{
    return input.previousLeftButtonDown && press.own;
}

void beginScreenFrame()
{
    frameClock.frameStartTicks = platform().ticks();
    readInput();
    notePress();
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

bool itemClicked(const ScreenState &state)
{
    return state.hoveredItem != 0 && ownPressWasHeld() && !input.leftButtonDown;
}

void playButtonSounds(const ScreenState &state, bool withPressSound)
{
    if (state.hoveredItem == 0) {
        return;
    }
    if (withPressSound && pressBegan()) {
        playSound(sounds.buttonPressSound);
    } else if (state.hoveredItem != state.previousHoveredItem) {
        // A press held in from elsewhere sounds like no press.
        playSound(ownPressHeld() ? sounds.buttonPressSound : sounds.buttonHoverSound);
    }
}

bool keyDown(SDLKey key)
{
    return input.keyState && input.keyState[key];
}

// ------------------------------------------------------------- buttons

const Button submenuBackButton = {
    backButtonItem, 75, 575, {-farSide, -25, 74, farSide}, pictureSet(buttons.backButton)};
const Button resultsContinueButton = {
    backButtonItem, 681, 575, {-106, -20, farSide, farSide}, pictureSet(buttons.statsContinueButton)};

SDL_Surface *loaded(SDL_Surface *const *slot)
{
    return slot ? *slot : nullptr;
}

// One side of an area: the pointer past its low bound and not past its
// high one, counted from the place.
static bool within(int pointer, int place, int low, int high)
{
    long long offset = (long long)pointer - place;
    return (low == -farSide || offset > low) && (high == farSide || offset <= high);
}

namespace
{
int areaShiftX = 0, areaShiftY = 0;
}

void shiftButtonAreas(int dx, int dy)
{
    areaShiftX = dx;
    areaShiftY = dy;
}

bool underPointer(const Button &button)
{
    return within(input.mouseX, button.x + areaShiftX, button.area.x1, button.area.x2) &&
           within(input.mouseY, button.y + areaShiftY, button.area.y1, button.area.y2);
}

SDL_Surface *buttonPicture(const ScreenState &state, const Button &button)
{
    if (state.hoveredItem != button.item) {
        return loaded(button.pictures.normal);
    }
    return loaded(ownPressWasHeld() ? button.pictures.pressed : button.pictures.hover);
}

void drawButton(const ScreenState &state, const Button &button, float dx, float dy)
{
    drawImage(buttonPicture(state, button), (float)button.x + dx, (float)button.y + dy);
}

// ------------------------------------------------------------- pictures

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
    bool seen = !replaySeeking();
    if (seen) {
        flipDisplay();
    }
    input.previousLeftButtonDown = input.leftButtonDown;
    state.previousHoveredItem = state.hoveredItem;
    bool quit = handleEvents();
    if (quit) {
        state.next = Screen::MainMenuIntro;
    }
    if (seen) {
        paceFrame();
    }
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
    for (int n = 0; n < buttonCount; n++) {
        const Button &button = buttonTable[n];
        if (buttonAnswers(button.item) && underPointer(button)) {
            return button.item;
        }
    }
    return backButton && underPointer(submenuBackButton) ? backButtonItem : 0;
}

namespace
{

// Between a screen's frames only its pointer moves, to where the mouse is
// now; never while a replay plays the input.
class PointerBetweenSteps : public BetweenSteps
{
public:
    bool show(float) override
    {
        FrameTape *tape = frameTape();
        if (tape && tape->playing()) {
            return false;
        }
        int x = input.mouseX, y = input.mouseY;
        platform().newestPointer(&x, &y);
        SDL_Rect areas[2];
        if (!movePointer(x - input.mouseX, y - input.mouseY, areas)) {
            return false;
        }
        program.picturesShown++;
        if (onSdl12Compat()) {
            // Its rectangles wait for the next present: the whole picture goes at once.
            platform().flip(program.display);
            return true;
        }
        for (const SDL_Rect &a : areas) {
            if (a.w > 0 && a.h > 0) {
                platform().showRect(program.display, a.x, a.y, a.w, a.h);
            }
        }
        return true;
    }
};

} // namespace

bool ScreenSteps::choicesFromTape()
{
    FrameTape *tape = frameTape();
    return tape && tape->givesChoices();
}

void ScreenSteps::choice(short item)
{
    if (choicesFromTape()) {
        return; // the tape makes its own
    }
    if (FrameTape *tape = frameTape()) {
        tape->chose(item);
    }
    choose(item);
}

void runScreen(ScreenSteps &screen)
{
    ScreenState &state = screen.state;
    PointerBetweenSteps between;
    startOwnPresses();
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
        if (screen.choicesTaped && ScreenSteps::choicesFromTape()) {
            // The frame's choices from the replay, each with the click it was.
            Uint8 choices = open ? frameTape()->choices() : 0;
            for (int n = 0; n < 2 && choiceAt(choices, n) != 0; n++) {
                playSound(sounds.buttonClickSound);
                screen.choose((short)choiceAt(choices, n));
            }
        } else if (open && itemClicked(state)) {
            playSound(sounds.buttonClickSound);
            screen.clicked(state.hoveredItem);
        }
        playButtonSounds(state, screen.pressSounds());
        screen.presses();
        screen.keys();
        bool quit;
        if (replaySeeking()) {
            quit = flipAndPace(state); // a replay jumping: its frames go unseen
        } else {
            DrawingInto frame(screen.frameTarget());
            screen.draw();
            quit = screen.ownFrameEnd ? flipAndPace(state) : endScreenFrame(state, screen.fade());
        }
        if (quit) {
            screen.quit();
        }
        screen.afterFrame();
    }
    // Back to whoever opened this screen: a press made here is not theirs.
    startOwnPresses();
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

void drawBackButton(const ScreenState &state, bool rises)
{
    const Button &button = submenuBackButton;
    SDL_Surface *normal = loaded(button.pictures.normal);
    if (state.leaving && state.next == Screen::Game) {
        drawImage(normal, (float)button.x, (float)(button.y + 800) - 40 * state.clock);
    } else if (rises && state.clock < 20) {
        drawImage(normal, (float)button.x, (float)(button.y + 200) - 10 * state.clock);
    } else {
        drawButton(state, button);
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
