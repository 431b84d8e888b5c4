// The parts that the stage, survival and custom map screens share.
#include "modes.h"

#include "draw.h"
#include "screens.h"
#include "assets.h"
#include "core.h"

namespace
{

// Menu background, the logo (only when drawing to the screen, not into a
// pop-up's backdrop) and, during the opening, the new-game menu's buttons
// leaving with the opener's in its hover picture.
void drawMapScreenBackground(const ScreenState &state, Screen opener)
{
    drawImageTopLeft(menuImages.menuBackground, 0, 0);
    if (drawTarget() == program.display) {
        drawImage(menuImages.logoImage, 400, 50);
    }
    if (state.clock < 20 && state.next != Screen::Game) {
        drawNewGameButtonsLeaving(state.clock, opener);
    }
}

} // namespace

void drawLockedTile(float x, float y, const char *hint)
{
    drawImage(mapImages.mapLockedButton, x, y);
    // Under the tile's bottom edge, clear of the row below.
    drawText(hint, x, y + 41, FontSize::Tiny, TextAlign::Centre);
}

void HiscorePopupRequest::ask(ScreenState &state)
{
    state.next = Screen::HiscorePopup;
    asked = true;
}

SDL_Surface *HiscorePopupRequest::frameTarget() const
{
    return asked ? program.screenshot : program.display;
}

void HiscorePopupRequest::openIfAsked(ScreenState &state)
{
    // A key in the same frame may have sent the screen elsewhere.
    bool open = asked && state.next == Screen::HiscorePopup && popup;
    asked = false;
    if (!open) {
        return;
    }
    {
        // Opened with the drawing still going where the asking frame went.
        DrawingInto backdrop(program.screenshot);
        state.next = popup(false);
    }
    if (state.next == Screen::HiscorePopup) {
        state.next = Screen::MainMenu;
    }
    if (program.quitRequested) {
        state.done = true;
    }
}

MapScreen::MapScreen(Screen screen, const Button *table, int count, HiscorePopup popup)
    : ScreenSteps(0, screen), self(screen), hiscorePopupRequest(popup)
{
    buttonTable = table;
    buttonCount = count;
    backButton = true;
}

bool MapScreen::buttonAnswers(short) const
{
    return chosen.timer > 10;
}

void MapScreen::advanceClock()
{
    bool starting = gameStarting();
    if (!state.leaving) {
        state.clock += 1;
    } else {
        state.clock -= starting ? 0.25f : 1.0f;
        if (state.clock < (starting ? 0.25f : 1.0f)) {
            state.done = true;
        }
    }
    setAlpha(menuImages.whiteFade, state.clock < 20 ? gameStartFadeAlpha(state.clock) : 0);
}

void MapScreen::update()
{
    advanceClock();
    if (chosen.made) {
        chosen.timer += 1;
    }
}

void MapScreen::leave()
{
    closeSubmenu(state, Screen::NewGameMenu);
}

void MapScreen::clicked(short item)
{
    if (item == backButtonItem) {
        leave();
        return;
    }
    switch ((MapScreenItem)item) {
    case MapScreenItem::Play:
        beginGameStart(state);
        break;
    case MapScreenItem::Hiscores:
        // The rest of this frame becomes the pop-up's backdrop.
        hiscorePopupRequest.ask(state);
        break;
    }
}

void MapScreen::presses()
{
    if (pressBegan() && state.clock > 20) {
        pressed(input.mouseX, input.mouseY);
    }
}

// Esc (at any time) goes back; Enter starts the game once the play button
// is up and the clock is past 20. Nothing while a game starts.
void MapScreen::keys()
{
    if (gameStarting()) {
        return;
    }
    if (keyDown(SDLK_ESCAPE)) {
        if (state.next != Screen::NewGameMenu) {
            playSound(sounds.buttonClickSound);
        }
        leave();
    } else if (keyDown(SDLK_RETURN) && state.clock > 20 && chosen.timer > 10) {
        playSound(sounds.buttonClickSound);
        beginGameStart(state);
    }
}

void MapScreen::draw()
{
    drawMapScreenBackground(state, self);
    drawBackButton(state, false);
    drawScreen();
}

SDL_Surface *MapScreen::fade() const
{
    return gameStarting() && state.clock < 20 ? menuImages.whiteFade : nullptr;
}

float MapScreen::mapSlide() const
{
    return state.clock < 20 && !gameStarting() ? 700 - 35 * state.clock : 0;
}

const Button &MapScreen::buttonFor(short item) const
{
    for (int n = 0; n < buttonCount; n++) {
        if (buttonTable[n].item == item) {
            return buttonTable[n];
        }
    }
    return buttonTable[0]; // the screens ask only for buttons they have
}

void MapScreen::drawRisingButton(const Button &button, bool disabled) const
{
    bool sliding = state.clock < 20;
    float x = sliding ? (float)button.x + 700 - 35 * state.clock : (float)button.x;
    SDL_Surface *normal = loaded(disabled ? button.pictures.disabled : button.pictures.normal);
    if (chosen.timer < 10) {
        drawImage(normal, x, (float)(button.y + 100) - 10 * chosen.timer);
    } else if (sliding || disabled) {
        drawImage(normal, x, (float)button.y);
    } else {
        drawImage(buttonPicture(state, button), x, (float)button.y);
    }
}

void MapScreen::drawPlayButton() const
{
    const Button &play = buttonFor((short)MapScreenItem::Play);
    if (gameStarting()) {
        drawImage(loaded(play.pictures.chosen), (float)play.x, (float)play.y);
    } else {
        drawRisingButton(play);
    }
}
