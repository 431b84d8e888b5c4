// The parts that the stage, survival and custom map screens share.
#include "modes.h"

#include "draw.h"
#include "screens.h"
#include "assets.h"
#include "core.h"

namespace {

// The new-game menu's buttons leaving to the left, the one that opened
// this screen in its hover picture.
void drawNewGameButtonsLeaving(float clock, short openerCode)
{
    float x = 400 - 30 * clock;
    drawImage(openerCode == 100 ? menuButtons.menuTutorialButtonHover[0] : menuButtons.menuTutorialButton, x, 175);
    drawImage(openerCode == 10 ? menuButtons.menuStagesButtonHover[0] : menuButtons.menuStagesButton, x, 275);
    drawImage(openerCode == 11 ? menuButtons.menuSurvivalButtonHover[0] : menuButtons.menuSurvivalButton, x, 375);
    drawImage(openerCode == 12 ? menuButtons.menuCustomMapsButtonHover[0] : menuButtons.menuCustomMapsButton, x, 475);
}

} // namespace

void advanceMapScreenClock(ScreenState &r)
{
    bool gameStarting = r.next == Screen::Game;
    if (!r.leaving) {
        r.clock += 1;
        return;
    }
    r.clock -= gameStarting ? 0.25f : 1.0f;
    if (r.clock < (gameStarting ? 0.25f : 1.0f)) {
        r.done = true;
    }
}

void beginMapScreenFrame(ScreenState &r)
{
    beginScreenFrame();
    advanceMapScreenClock(r);
    setAlpha(menuImages.whiteFade, r.clock < 20 ? gameStartFadeAlpha(r.clock) : 0);
}

void HiscorePopupRequest::ask(ScreenState &r)
{
    r.next = Screen::HiscorePopup;
    asked = true;
}

SDL_Surface *HiscorePopupRequest::frameTarget() const
{
    return asked ? program.screenshot : program.display;
}

void HiscorePopupRequest::openIfAsked(ScreenState &r)
{
    // A key in the same frame may have sent the screen elsewhere.
    bool open = asked && r.next == Screen::HiscorePopup;
    asked = false;
    if (!open) {
        return;
    }
    r.next = hiscorePopup(false);
    if (r.next == Screen::HiscorePopup) {
        r.next = Screen::MainMenu;
    }
    if (program.quitRequested) {
        r.done = true;
    }
}

void leaveMapScreen(ScreenState &r)
{
    r.leaving = true;
    r.next = Screen::NewGameMenu;
    if (r.clock > 20) {
        r.clock = 20;
    }
}

bool mapScreenKeys(ScreenState &r, bool playReady)
{
    if (r.next == Screen::Game) {
        return false;
    }
    if (keyDown(SDLK_ESCAPE)) {
        if (r.next != Screen::NewGameMenu) {
            playSound(sounds.buttonClickSound);
        }
        leaveMapScreen(r);
        return true;
    }
    if (keyDown(SDLK_RETURN) && r.clock > 20 && playReady) {
        playSound(sounds.buttonClickSound);
        beginGameStart(r);
        return true;
    }
    return false;
}

void drawMapScreenBackground(const ScreenState &r, short openerCode)
{
    drawImageTopLeft(menuImages.menuBackground, 0, 0);
    if (drawTarget() == program.display) {
        drawImage(menuImages.logoImage, 400, 50);
    }
    if (r.clock < 20 && r.next != Screen::Game) {
        drawNewGameButtonsLeaving(r.clock, openerCode);
    }
}

void drawRisingButton(const ScreenState &r, short code, SDL_Surface *const imageSet[3], float restX, float timer)
{
    bool sliding = r.clock < 20;
    float x = sliding ? restX + 700 - 35 * r.clock : restX;
    if (timer < 10) {
        drawImage(imageSet[0], x, 625 - 10 * timer);
    } else if (sliding) {
        drawImage(imageSet[0], x, 525);
    } else {
        drawImage(otherButtonImage(r, code, imageSet), x, 525);
    }
}

